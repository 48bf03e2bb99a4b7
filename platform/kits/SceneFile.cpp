// Reading of our scene file format (see Scene.h).
#include "platform/core/FileContents.h"
#include "platform/core/JsonAccess.h"
#include "platform/core/JsonParser.h"
#include "platform/graphics/Color.h"
#include "platform/kits/Scene.h"

#include <cmath>
#include <numbers>

namespace platform::kits {
namespace {

// Radians in one degree; files give degrees while nodes hold radians.
constexpr double kDegrees = std::numbers::pi / 180;
// Larger files are refused before they are parsed.
constexpr std::uintmax_t kMaximumFileBytes = 32 * 1024 * 1024;

// "#RRGGBB", the one colour form of scene files.
std::optional<graphics::Color> colourOfHexText(std::string_view text) {
    // The length is tested first, so reading the first character is valid even for an empty text.
    if (text.size() != 7 || text[0] != '#') {
        return std::nullopt;
    }
    unsigned value = 0;
    for (const char digit : text.substr(1)) {
        const auto nibble = digit >= '0' && digit <= '9'   ? digit - '0'
                            : digit >= 'a' && digit <= 'f' ? digit - 'a' + 10
                            : digit >= 'A' && digit <= 'F' ? digit - 'A' + 10
                                                           : -1;
        if (nibble < 0) {
            return std::nullopt;
        }
        // Each digit moves the earlier ones up by four bits. "#FF8000" ends as 0xFF8000, which
        // splits into 255, 128 and 0 and gives red 1, green about 0.502 and blue 0.
        value = value * 16 + static_cast<unsigned>(nibble);
    }
    return graphics::Color{((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0,
                           (value & 0xFF) / 255.0, 1};
}

// Builds the node tree of one file by recursion. The first error travels up through TRY and ends
// the whole read, so no partial tree comes out. The counters run across all meshes of the tree, so
// each file needs a reader of its own.
class SceneReader {
public:
    Result<std::shared_ptr<SceneNode>> node(const Json& object) {
        if (!object.is_object()) {
            return Error{"A node is not an object."};
        }
        auto node = std::make_shared<SceneNode>();
        node->name = jsonText(object, "name").value_or("");
        auto position = vector(object, "position", {0, 0, 0});
        auto rotation = vector(object, "rotation", {0, 0, 0});
        auto scale = vector(object, "scale", {1, 1, 1});
        // An absent member has already become its default here, so an empty optional means that
        // the member was present but malformed.
        if (!position || !rotation || !scale) {
            return Error{"A node's position, rotation or scale is not three finite numbers."};
        }
        node->position = *position;
        // A rotation of 90 degrees is stored as about 1.571.
        node->eulerAngles = *rotation * kDegrees;
        node->scale = *scale;
        if (const Json* camera = jsonMember(object, "camera")) {
            // The local variable hides the method of the same name, so the call needs this->; the
            // mesh below is read the same way.
            node->camera = TRY(this->camera(*camera));
        }
        if (const Json* mesh = jsonMember(object, "mesh")) {
            node->geometry = TRY(this->mesh(*mesh));
        }
        if (const Json* children = jsonMember(object, "children")) {
            if (!children->is_array()) {
                return Error{"A node's children are not a list."};
            }
            for (const Json& child : *children) {
                // A child is read with its whole subtree before it is attached, and children keep
                // the order of the file.
                node->addChildNode(TRY(this->node(child)));
            }
        }
        return node;
    }

private:
    // Nothing when the member is there but is not three finite numbers.
    static std::optional<Vector3> vector(const Json& object, std::string_view key, Vector3 absent) {
        const Json* value = jsonMember(object, key);
        if (value == nullptr) {
            return absent;
        }
        return vector(*value);
    }

    // Exactly three entries are required; a list of two or four is refused, not padded or cut.
    static std::optional<Vector3> vector(const Json& value) {
        if (!value.is_array() || value.size() != 3) {
            return std::nullopt;
        }
        double parts[3];
        for (std::size_t index = 0; index < 3; ++index) {
            const auto number = jsonNumber(value[index]);
            if (!number || !std::isfinite(*number)) {
                return std::nullopt;
            }
            parts[index] = *number;
        }
        return Vector3{parts[0], parts[1], parts[2]};
    }

    static Result<SceneCamera> camera(const Json& object) {
        if (!object.is_object()) {
            return Error{"A camera is not an object."};
        }
        SceneCamera camera;
        // Only this exact text selects the orthographic projection; an absent or different one
        // leaves the camera perspective.
        camera.usesOrthographicProjection = jsonText(object, "projection") == "orthographic";
        // Pairs each key with the field it fills, so the four share one check. A key without a
        // number leaves the field at SceneCamera's default, while zero, negative and non-finite
        // numbers are errors.
        for (auto [key, field] : {std::pair{"fieldOfView", &camera.fieldOfView},
                                  std::pair{"orthographicScale", &camera.orthographicScale},
                                  std::pair{"zNear", &camera.zNear}, std::pair{"zFar", &camera.zFar}}) {
            if (const auto number = jsonNumber(object, key)) {
                if (!std::isfinite(*number) || *number <= 0) {
                    return Error{std::string("A camera's ") + key + " is not a positive number."};
                }
                *field = *number;
            }
        }
        return camera;
    }

    Result<std::shared_ptr<const SceneGeometry>> mesh(const Json& object) {
        const Json* vertices = object.is_object() ? jsonArray(object, "vertices") : nullptr;
        const Json* triangles = object.is_object() ? jsonArray(object, "triangles") : nullptr;
        if (vertices == nullptr || triangles == nullptr) {
            return Error{"A mesh lacks its list of vertices or of triangles."};
        }
        // The lists' sizes are added before any entry is read, so a mesh over the budget is
        // refused before it is copied. The totals cover the scene: two meshes of 60,000 vertices
        // each fail at the second, with 120,000.
        vertexCount_ += vertices->size();
        triangleCount_ += triangles->size();
        if (vertexCount_ > Scene::maximumVertices || triangleCount_ > Scene::maximumTriangles) {
            return Error{"The scene has more vertices or triangles than can be shown."};
        }
        auto geometry = std::make_shared<SceneGeometry>();
        // Vertices come before triangles because the corner check below compares with the number
        // of vertices already stored.
        for (const Json& vertex : *vertices) {
            const auto point = vector(vertex);
            if (!point) {
                return Error{"A vertex is not three finite numbers."};
            }
            geometry->vertices.push_back(*point);
        }
        const Json* colours = jsonArray(object, "colors");
        // Declared outside the loop so that the last colour read carries on: with two colours and
        // four triangles, the second colour serves triangles 1, 2 and 3, counted from 0.
        graphics::Color colour = graphics::Color::fromWhite(0.6);
        for (std::size_t index = 0; index < triangles->size(); ++index) {
            const Json& triangle = (*triangles)[index];
            if (!triangle.is_array() || triangle.size() != 3) {
                return Error{"A triangle does not have three corners."};
            }
            SceneTriangle made;
            for (std::size_t corner = 0; corner < 3; ++corner) {
                // Anything but an integer becomes -1 and fails the range check, so one test covers
                // wrong types, negative indices and indices past the end. With three vertices only
                // 0, 1 and 2 pass.
                const auto* number = triangle[corner].is_number_integer() ? &triangle[corner] : nullptr;
                const auto vertex = number != nullptr ? number->get<std::int64_t>() : -1;
                if (vertex < 0 || static_cast<std::uint64_t>(vertex) >= geometry->vertices.size()) {
                    return Error{"A triangle's corner names no vertex."};
                }
                made.corners[corner] = static_cast<std::size_t>(vertex);
            }
            // Colours beyond the number of triangles are not looked at, but a malformed one in use
            // fails the mesh instead of falling back to grey.
            if (colours != nullptr && index < colours->size()) {
                const auto text = jsonText((*colours)[index]);
                const auto parsed = text ? colourOfHexText(*text) : std::nullopt;
                if (!parsed) {
                    return Error{"A triangle's colour is not a #RRGGBB text."};
                }
                colour = *parsed;
            }
            made.color = colour;
            geometry->triangles.push_back(made);
        }
        return std::shared_ptr<const SceneGeometry>(std::move(geometry));
    }

    // Running totals over every mesh read so far, not those of the current mesh.
    std::size_t vertexCount_ = 0;
    std::size_t triangleCount_ = 0;
};

} // namespace

Result<std::shared_ptr<Scene>> Scene::load(const std::filesystem::path& file) {
    std::error_code error;
    // The overload with an error code reports a missing file without throwing.
    const auto size = std::filesystem::file_size(file, error);
    if (error) {
        return Error{"The scene file cannot be read."};
    }
    if (size > kMaximumFileBytes) {
        return Error{"The scene file is too large."};
    }
    // Checked separately because a file whose size could be read may still fail to open or be
    // read.
    const auto text = readFileContents(file);
    if (!text) {
        return Error{"The scene file cannot be read."};
    }
    auto json = parseJson(*text);
    // Text that does not parse and JSON without a root end in the same error.
    const Json* root = json ? jsonMember(*json, "root") : nullptr;
    if (root == nullptr) {
        return Error{"The file is no scene: it has no root node."};
    }
    SceneReader reader;
    // The reader is new for each load, so the vertex and triangle budgets start at zero; TRY
    // returns the reader's own error unchanged.
    return std::make_shared<Scene>(TRY(reader.node(*root)));
}

} // namespace platform::kits
