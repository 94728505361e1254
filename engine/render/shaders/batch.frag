precision mediump float;
uniform sampler2D uTexture;
in vec2 vUV;
#if FLAT_COLOUR
flat in vec4 vColour;
#else
in vec4 vColour;
#endif
out vec4 fragColour;
void main() { fragColour = texture(uTexture, vUV) * vColour; }
