// Colour (times the texture when TEXTURED), lit per pixel when LIT: ambient, the sun (through the shadow
// map when SHADOWS) and, when POINT_LIGHTS, up to eight point lights. Each combination is its own program,
// so no pixel pays for a feature its draw does not use.
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
flat in vec4 vColour;
out vec4 fragColour;
#if TEXTURED
uniform sampler2D uTexture;
#endif
#if LIT
uniform vec3 uAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunColour;
#if POINT_LIGHTS
uniform int uPointCount;
uniform vec4 uPointPosition[8];
uniform vec3 uPointColour[8];
#endif
#if SHADOWS
precision highp sampler2DShadow;
uniform sampler2DShadow uShadowMap;
uniform vec4 uShadowBounds; // x0, y0, x1, y1 of the part of the map that holds shadows
in vec3 vShadow;
float sunVisibility() {
    if (any(lessThan(vShadow, vec3(uShadowBounds.xy, 0.0))) ||
        any(greaterThan(vShadow, vec3(uShadowBounds.zw, 1.0))))
        return 1.0;
    return texture(uShadowMap, vShadow);
}
#else
float sunVisibility() { return 1.0; }
#endif
#endif
void main() {
#if TEXTURED
    vec4 base = texture(uTexture, vUV) * vColour;
#else
    vec4 base = vColour;
#endif
#if LIT
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient;
    float sun = max(dot(n, uSunDirection), 0.0);
    if (sun > 0.0) light += uSunColour * (sun * sunVisibility());
#if POINT_LIGHTS
    for (int i = 0; i < 8; ++i) {
        if (i >= uPointCount) break;
        vec3 d = uPointPosition[i].xyz - vWorld;
        float r = uPointPosition[i].w;
        float dist2 = dot(d, d);
        float fall = clamp(1.0 - dist2 / (r * r), 0.0, 1.0);
        light += uPointColour[i] * (fall * fall * max(dot(n, d * inversesqrt(max(dist2, 1e-8))), 0.0));
    }
#endif
    fragColour = vec4(base.rgb * light, base.a);
#else
    fragColour = base;
#endif
}
