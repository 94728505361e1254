// Vertex colour alone, for batch vertices whose texture would show only opaque white there (plain
// rectangles, the middles of rounded panels, untextured ribbons): the same colours, without sampling.
precision mediump float;
#if FLAT_COLOUR
flat in vec4 vColour;
#else
in vec4 vColour;
#endif
out vec4 fragColour;
void main() { fragColour = vColour; }
