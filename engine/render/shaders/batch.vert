// Vertices that bring their own texture coordinate and colour: particles, ribbons, sprites, 3D text and
// the interface overlay. With FLAT_COLOUR each triangle takes its last vertex's colour, for draws whose
// triangles are of one colour each: the same colours, without interpolating them.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColour;
uniform mat4 uMatrix;
out vec2 vUV;
#if FLAT_COLOUR
flat out vec4 vColour;
#else
out vec4 vColour;
#endif
void main() {
    vUV = aUV;
    vColour = aColour;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
