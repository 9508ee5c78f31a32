#include "platform/d3d8/gl/fixedfunction/ShaderSource.h"

#include <initializer_list>

namespace {

// The pattern with "{}" replaced by the next value in turn and "{n}" by
// value n.
std::string Substitute(const char* pattern, std::initializer_list<std::string> values) {
    std::string text;
    size_t next = 0;
    for (const char* at = pattern; *at != '\0'; ++at) {
        if (at[0] == '{' && at[1] == '}') {
            text += values.begin()[next++];
            ++at;
        } else if (at[0] == '{' && at[1] >= '0' && at[1] <= '9' && at[2] == '}') {
            text += values.begin()[at[1] - '0'];
            at += 2;
        } else {
            text += *at;
        }
    }
    return text;
}

std::string Number(DWORD value) { return std::to_string(value); }

constexpr const char* VERSION = "#version 330 core\n";

constexpr const char* VERTEX_DECLARATIONS = R"(layout(location = 0) in vec4 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec4 inDiffuse;
layout(location = 3) in vec4 inSpecular;
// The viewport's left, top, width and height in pixels.
uniform vec4 viewportArea;
uniform float flipY;
// Pixels every position moves right and down before it is drawn (see
// PixelShift in ProgramUniforms.h).
uniform float pixelShift;
uniform mat4 worldView;
uniform mat4 projection;
)";

constexpr const char* PRETRANSFORMED_POSITION = R"(
    float w = inPosition.w != 0.0 ? 1.0 / inPosition.w : 1.0;
    vec2 pixel = inPosition.xy + pixelShift - viewportArea.xy;
    vec2 ndc = vec2(pixel.x / viewportArea.z * 2.0 - 1.0, 1.0 - pixel.y / viewportArea.w * 2.0);
    gl_Position = vec4(ndc.x * w, ndc.y * flipY * w, (inPosition.z * 2.0 - 1.0) * w, w);
)";

constexpr const char* TRANSFORMED_POSITION = R"(
    vec4 eye = worldView * vec4(inPosition.xyz, 1.0);
    vec4 clip = projection * eye;
    vec2 shift = vec2(2.0, -2.0) * pixelShift / viewportArea.zw * clip.w;
    gl_Position = vec4(clip.x + shift.x, (clip.y + shift.y) * flipY, clip.z * 2.0 - clip.w, clip.w);
)";

// Per light i: lightColour[i] holds diffuse, specular, ambient; the
// position and direction are in camera space; lightShape holds the range,
// the falloff and the cosines of half theta and half phi.
constexpr const char* LIGHTING_DECLARATIONS = R"(uniform vec4 lightDiffuse[8];
uniform vec4 lightSpecular[8];
uniform vec4 lightAmbient[8];
uniform vec3 lightPosition[8];
uniform vec3 lightDirection[8];
uniform vec3 lightAttenuation[8];
uniform vec4 lightShape[8];
uniform vec4 materialDiffuse;
uniform vec4 materialAmbient;
uniform vec4 materialSpecular;
uniform vec4 materialEmissive;
uniform float materialPower;
uniform vec4 ambientLight;
struct Lit {
    vec3 ambient;
    vec3 diffuse;
    vec3 specular;
};
void AddLight(inout Lit lit, int i, vec3 toLight, float intensity, vec3 eye, vec3 normal) {
    lit.ambient += intensity * lightAmbient[i].rgb;
    float facing = dot(normal, toLight);
    if (facing <= 0.0)
        return;
    lit.diffuse += intensity * facing * lightDiffuse[i].rgb;
    vec3 halfway = normalize(normalize(-eye) + toLight);
    float shine = max(dot(normal, halfway), 0.0);
    lit.specular += intensity * (shine > 0.0 ? pow(shine, materialPower) : 0.0) * lightSpecular[i].rgb;
}
void AddDirectional(inout Lit lit, int i, vec3 eye, vec3 normal) {
    AddLight(lit, i, -normalize(lightDirection[i]), 1.0, eye, normal);
}
float Attenuation(int i, float distance) {
    vec3 terms = lightAttenuation[i];
    float divisor = terms.x + terms.y * distance + terms.z * distance * distance;
    return divisor > 0.0 ? 1.0 / divisor : 1.0;
}
void AddPoint(inout Lit lit, int i, vec3 eye, vec3 normal, bool spot) {
    vec3 offset = lightPosition[i] - eye;
    float distance = length(offset);
    if (distance > lightShape[i].x)
        return;
    vec3 toLight = distance > 0.0 ? offset / distance : vec3(0.0, 0.0, 1.0);
    float intensity = Attenuation(i, distance);
    if (spot) {
        float rho = dot(-toLight, normalize(lightDirection[i]));
        float inner = lightShape[i].z;
        float outer = lightShape[i].w;
        if (rho <= outer)
            return;
        if (rho <= inner)
            intensity *= pow((rho - outer) / (inner - outer), lightShape[i].y);
    }
    AddLight(lit, i, toLight, intensity, eye, normal);
}
)";

constexpr const char* FRAGMENT_DECLARATIONS = R"(uniform vec4 textureFactor;
uniform float alphaReference;
out vec4 fragmentColour;
)";

// The way, in window coordinates, from the pixel centre where GL samples
// back to the point where Direct3D does: the step by which PixelShift falls
// short of half a pixel (ProgramUniforms.h).
constexpr const char* SAMPLE_SHIFT = "uniform vec2 sampleShift;\n";

// Texture coordinates taken where Direct3D samples, for the lines and
// points that no geometry stage carries back. Over so short a way the
// derivatives carry them exactly where they are linear on the screen, and
// all but exactly under perspective.
constexpr const char* FRAGMENT_AT_SAMPLE = R"(vec2 AtSample(vec2 coordinates) {
    return coordinates + dFdx(coordinates) * sampleShift.x + dFdy(coordinates) * sampleShift.y;
}
)";

// Texture coordinates carried back at a triangle's corners. Read as
// homogeneous points of the window, the corners' clip positions give each
// point p of the triangle its perspective-correct weights, inverse(corners)
// times (p, 1), and a coordinate there is the weighted mean of the corners'.
// The sample shift adds the same amounts to the weights wherever p lies
// (moved); at a corner of clip w, whose weights sum to 1 / w, the mean then
// moves by w times the values weighted by those amounts less the corner's
// value times their sum. That is exact where the coordinates are linear on
// the window (pretransformed vertices of one w, parallel projections) and
// right to the first order of the step under perspective. A triangle seen
// edge on has no weights and keeps its coordinates.
constexpr const char* GEOMETRY_DECLARATIONS = R"(layout(triangles) in;
layout(triangle_strip, max_vertices = 3) out;
uniform vec4 viewportArea;
vec3 moved;
float movedSum;
void MoveShares() {
    mat3 corners = mat3(gl_in[0].gl_Position.xyw, gl_in[1].gl_Position.xyw, gl_in[2].gl_Position.xyw);
    moved = determinant(corners) != 0.0 ? inverse(corners) * vec3(sampleShift * 2.0 / viewportArea.zw, 0.0)
                                        : vec3(0.0);
    movedSum = moved.x + moved.y + moved.z;
}
vec2 AtSample(vec2 first, vec2 second, vec2 third, vec2 own, float w) {
    return own + w * (moved.x * first + moved.y * second + moved.z * third - movedSum * own);
}
)";

const char* Interpolation(const SProgramKey& key) { return key.flatShading ? "flat " : ""; }

// What the vertex stage hands on, as one block: a geometry stage reads it
// by corner (an instance), the others by its members' names.
std::string VaryingBlock(const SProgramKey& key, const char* storage, const char* instance) {
    std::string block = Substitute("{0} Vertex {\n    {1}vec4 diffuse;\n    {1}vec4 specular;\n",
                                   {storage, Interpolation(key)});
    for (DWORD i = 0; i < key.stageCount; ++i)
        block += Substitute("    vec2 texture{};\n", {Number(i)});
    return block + "}" + instance + ";\n";
}

std::string TextureSetInput(DWORD set) {
    return Substitute("layout(location = {}) in vec2 inTexture{};\n",
                      {Number(TEXTURE_ATTRIBUTE + set), Number(set)});
}

// The material colour from its source.
std::string MaterialColour(DWORD source, const char* material) {
    if (source == 1)
        return "inDiffuse";
    if (source == 2)
        return "inSpecular";
    return material;
}

std::string LightingBody(const SProgramKey& key) {
    std::string body =
        "    vec3 normal = normalize(mat3(worldView) * inNormal);\n    Lit lit = Lit(vec3(0.0), vec3(0.0), "
        "vec3(0.0));\n";
    for (DWORD i = 0; i < key.lightCount; ++i) {
        if (key.lightTypes[i] == D3DLIGHT_DIRECTIONAL)
            body += Substitute("    AddDirectional(lit, {}, eye.xyz, normal);\n", {Number(i)});
        else
            body += Substitute("    AddPoint(lit, {}, eye.xyz, normal, {});\n",
                               {Number(i), key.lightTypes[i] == D3DLIGHT_SPOT ? "true" : "false"});
    }
    const std::string diffuse = MaterialColour(key.diffuseSource, "materialDiffuse");
    body += Substitute(
        "    diffuse = clamp(vec4({}.rgb + {}.rgb * (ambientLight.rgb + lit.ambient) + {}.rgb * lit.diffuse, "
        "{}.a), 0.0, 1.0);\n",
        {MaterialColour(key.emissiveSource, "materialEmissive"),
         MaterialColour(key.ambientSource, "materialAmbient"), diffuse, diffuse});
    body += Substitute("    specular = clamp(vec4({}.rgb * lit.specular, 0.0), 0.0, 1.0);\n",
                       {MaterialColour(key.specularSource, "materialSpecular")});
    return body;
}

std::string Argument(DWORD argument, DWORD index) {
    std::string value;
    switch (argument & ~ARGUMENT_COMPLEMENT) {
        case ARGUMENT_DIFFUSE:
            value = "diffuse";
            break;
        case ARGUMENT_CURRENT:
            value = "current";
            break;
        case ARGUMENT_TEXTURE:
            value = "texel" + Number(index);
            break;
        default:
            value = "textureFactor";
            break;
    }
    return (argument & ARGUMENT_COMPLEMENT) != 0 ? "(vec4(1.0) - " + value + ")" : value;
}

std::string Operation(DWORD operation, const std::string& first, const std::string& second) {
    switch (operation) {
        case STAGE_SELECT_FIRST:
            return first;
        case STAGE_SELECT_SECOND:
            return second;
        case STAGE_MODULATE:
            return first + " * " + second;
        default:
            return first + " + " + second;
    }
}

bool ReadsTexture(DWORD operation, const DWORD (&arguments)[2]) {
    const auto isTexture = [](DWORD argument) {
        return (argument & ~ARGUMENT_COMPLEMENT) == ARGUMENT_TEXTURE;
    };
    return (operation != STAGE_SELECT_SECOND && isTexture(arguments[0])) ||
           (operation != STAGE_SELECT_FIRST && isTexture(arguments[1]));
}

// One channel group's result: a disabled operation, or one that reads the
// texture of a stage without one, passes the current value on.
std::string StageResult(const SStageKey& stage, DWORD operation, const DWORD (&arguments)[2], DWORD index,
                        const char* channels) {
    if (operation == STAGE_DISABLE || (!stage.hasTexture && ReadsTexture(operation, arguments)))
        return std::string("current") + channels;
    return Operation(operation, Argument(arguments[0], index) + channels,
                     Argument(arguments[1], index) + channels);
}

std::string StageBody(const SStageKey& stage, DWORD index, bool shiftAtCorners) {
    std::string body;
    if (stage.hasTexture)
        body += Substitute(shiftAtCorners
                               ? "    vec4 texel{0} = texture(stageTexture{0}, texture{0});\n"
                               : "    vec4 texel{0} = texture(stageTexture{0}, AtSample(texture{0}));\n",
                           {Number(index)});
    body += Substitute("    current = clamp(vec4({}, {}), 0.0, 1.0);\n",
                       {StageResult(stage, stage.colourOperation, stage.colourArguments, index, ".rgb"),
                        StageResult(stage, stage.alphaOperation, stage.alphaArguments, index, ".a")});
    return body;
}

// Direct3D's comparisons from NEVER (1) to ALWAYS (8), of the fragment's
// alpha against the reference.
constexpr const char* ALPHA_TESTS[] = {"false",   "a < ref",  "a == ref", "a <= ref",
                                       "a > ref", "a != ref", "a >= ref", "true"};

}  // namespace

std::string VertexShaderSource(const SProgramKey& key) {
    const std::optional<SVertexLayout> layout = ParseVertexFormat(key.vertexFormat);
    std::string source = VERSION;
    source += VERTEX_DECLARATIONS;
    for (DWORD set = 0; set < layout->textureSets; ++set)
        source += TextureSetInput(set);
    if (key.lighting)
        source += LIGHTING_DECLARATIONS;
    source += VaryingBlock(key, "out", "");
    for (DWORD i = 0; i < key.stageCount; ++i)
        source += Substitute("uniform mat4 textureMatrix{};\n", {Number(i)});
    source += "void main() {\n";
    source += layout->pretransformed ? PRETRANSFORMED_POSITION : TRANSFORMED_POSITION;
    if (key.lighting) {
        source += LightingBody(key);
    } else {
        source += layout->hasDiffuse ? "    diffuse = inDiffuse;\n" : "    diffuse = vec4(1.0);\n";
        source += layout->hasSpecular ? "    specular = inSpecular;\n" : "    specular = vec4(0.0);\n";
    }
    for (DWORD i = 0; i < key.stageCount; ++i) {
        const SStageKey& stage = key.stages[i];
        const std::string set = stage.textureSet < layout->textureSets
                                    ? "inTexture" + Number(stage.textureSet)
                                    : std::string("vec2(0.0)");
        if (stage.transformed)
            source += Substitute("    texture{0} = (textureMatrix{0} * vec4({1}, 1.0, 0.0)).xy;\n",
                                 {Number(i), set});
        else
            source += Substitute("    texture{} = {};\n", {Number(i), set});
    }
    source += "}\n";
    return source;
}

std::string FragmentShaderSource(const SProgramKey& key) {
    std::string source = VERSION;
    source += FRAGMENT_DECLARATIONS;
    if (!key.shiftAtCorners) {
        source += SAMPLE_SHIFT;
        source += FRAGMENT_AT_SAMPLE;
    }
    source += VaryingBlock(key, "in", "");
    for (DWORD i = 0; i < key.stageCount; ++i)
        source += Substitute("uniform sampler2D stageTexture{};\n", {Number(i)});
    source += "void main() {\n    vec4 current = diffuse;\n";
    for (DWORD i = 0; i < key.stageCount; ++i)
        source += StageBody(key.stages[i], i, key.shiftAtCorners);
    if (key.specular)
        source += "    current.rgb = min(current.rgb + specular.rgb, 1.0);\n";
    if (key.alphaFunction != 0)
        source += Substitute(
            "    float a = floor(current.a * 255.0 + 0.5);\n    float ref = alphaReference;\n"
            "    if (!({}))\n        discard;\n",
            {ALPHA_TESTS[key.alphaFunction - 1]});
    source += "    fragmentColour = current;\n}\n";
    return source;
}

std::optional<std::string> GeometryShaderSource(const SProgramKey& key) {
    if (!key.shiftAtCorners)
        return std::nullopt;
    std::string source = VERSION;
    source += SAMPLE_SHIFT;
    source += GEOMETRY_DECLARATIONS;
    source += VaryingBlock(key, "in", " corners[]");
    source += VaryingBlock(key, "out", "");
    source += "void main() {\n    MoveShares();\n    for (int i = 0; i < 3; ++i) {\n";
    source += "        gl_Position = gl_in[i].gl_Position;\n";
    source += "        diffuse = corners[i].diffuse;\n        specular = corners[i].specular;\n";
    for (DWORD i = 0; i < key.stageCount; ++i)
        source +=
            Substitute(key.stages[i].hasTexture
                           ? "        texture{0} = AtSample(corners[0].texture{0}, corners[1].texture{0}, "
                             "corners[2].texture{0}, corners[i].texture{0}, gl_in[i].gl_Position.w);\n"
                           : "        texture{0} = corners[i].texture{0};\n",
                       {Number(i)});
    source += "        EmitVertex();\n    }\n}\n";
    return source;
}
