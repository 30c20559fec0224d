// The thinking glow: a soft band of moving light along the lower edge of a rounded shape.
// Compiled twice, once with THINKING_GLOW_VERTEX and once with THINKING_GLOW_FRAGMENT defined.

layout(std140) uniform ThinkingGlowUniforms {
    vec2 resolution;     // drawable, pixels
    vec2 viewSize;       // view, points
    float time;          // seconds, wrapped at 4096
    float cornerRadius;  // points
    float intensity;
    float reduceMotion;  // 1 when motion is reduced
    float particleCount;
    float padding;
} glow;

#ifdef THINKING_GLOW_VERTEX
// One triangle that covers the whole target: vertices 0, 1 and 2 at (-1,-1), (3,-1), (-1,3).
vec4 thinkingGlowFullscreenTriangle(int vertexID) {
    vec2 corner = vec2(float((vertexID << 1) & 2), float(vertexID & 2));
    return vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
#endif

#ifdef THINKING_GLOW_FRAGMENT
float roundedBoxDistance(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

// Spreads particle n evenly over 0 … 1 (additive recurrence by the golden ratio): no sine per pixel.
float spread(float n, float seed) { return fract(seed + n * 0.6180339887); }

vec4 thinkingGlowFragment(vec2 fragCoord) {
    vec2 scale = glow.resolution / max(glow.viewSize, vec2(1.0));
    vec2 point = fragCoord / scale;                       // points, origin bottom-left
    vec2 halfSize = glow.viewSize * 0.5;
    float radius = min(glow.cornerRadius, min(halfSize.x, halfSize.y));
    float edge = -roundedBoxDistance(point - halfSize, halfSize, radius);  // inside: distance to the edge

    float t = glow.time;
    float along = point.x / max(glow.viewSize.x, 1.0);
    float wave = 0.5 + 0.5 * sin(along * 9.0 - t * 1.3) * sin(along * 4.0 + t * 0.7);
    float bottom = 1.0 - clamp(point.y / max(glow.viewSize.y, 1.0), 0.0, 1.0);
    float rim = exp(-max(edge, 0.0) / (6.0 + 6.0 * wave)) * step(0.0, edge);
    float band = pow(bottom, 2.2) * (0.35 + 0.65 * wave);

    vec3 blue = vec3(0.25, 0.55, 1.0), violet = vec3(0.72, 0.35, 0.95), rose = vec3(1.0, 0.42, 0.55);
    float hue = 0.5 + 0.5 * sin(6.2831853 * (along + t * 0.05));
    vec3 color = mix(mix(blue, violet, smoothstep(0.0, 0.5, hue)), rose, smoothstep(0.5, 1.0, hue));

    float sparkle = 0.0;
    for (int i = 0; i < 100; ++i) {
        if (float(i) >= glow.particleCount) break;
        float fi = float(i);
        vec2 center = vec2(spread(fi, 0.13) * glow.viewSize.x,
                           mod(spread(fi * 1.7, 0.71) * glow.viewSize.y + t * (4.0 + 8.0 * spread(fi * 2.3, 0.37)), glow.viewSize.y));
        vec2 offset = point - center;
        float distance2 = dot(offset, offset);
        // A sparkle reaches about 4 points; past that it adds nothing worth an exp.
        if (distance2 < 16.0) sparkle += 0.6 * (1.0 - distance2 / 16.0) * (1.0 - distance2 / 16.0);
    }

    float alpha = clamp((rim * 0.9 + band * 0.55 + sparkle) * glow.intensity, 0.0, 1.0);
    return vec4(color * alpha, alpha);
}
#endif
