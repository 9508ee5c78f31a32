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
// The way, in window coordinates, from the pixel centre where GL samples
// back to the point where Direct3D does: the step by which PixelShift falls
// short of half a pixel (ProgramUniforms.h).
uniform vec2 sampleShift;
out vec4 fragmentColour;
// Texture coordinates taken where Direct3D samples, so that a texel area
// drawn one to one is read at its texel centres and a linear filter takes
// nothing of their neighbours. Over so short a way the derivatives carry
// them exactly where they are linear on the screen, and all but exactly
// under perspective.
vec2 AtSample(vec2 coordinates) {
    return coordinates + dFdx(coordinates) * sampleShift.x + dFdy(coordinates) * sampleShift.y;
}
)";

const char* Interpolation(const SProgramKey& key) { return key.flatShading ? "flat " : ""; }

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

std::string StageBody(const SStageKey& stage, DWORD index) {
    std::string body;
    if (stage.hasTexture)
        body += Substitute("    vec4 texel{0} = texture(stageTexture{0}, AtSample(texture{0}));\n",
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
    source += Substitute("{0}out vec4 diffuse;\n{0}out vec4 specular;\n", {Interpolation(key)});
    for (DWORD i = 0; i < key.stageCount; ++i)
        source += Substitute("uniform mat4 textureMatrix{0};\nout vec2 texture{0};\n", {Number(i)});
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
    source += Substitute("{0}in vec4 diffuse;\n{0}in vec4 specular;\n", {Interpolation(key)});
    for (DWORD i = 0; i < key.stageCount; ++i)
        source += Substitute("uniform sampler2D stageTexture{0};\nin vec2 texture{0};\n", {Number(i)});
    source += "void main() {\n    vec4 current = diffuse;\n";
    for (DWORD i = 0; i < key.stageCount; ++i)
        source += StageBody(key.stages[i], i);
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
