/*
 * Encodes JSON maps as text and decodes text back into object maps, wrapping every failure in
 * JsonDataException with the underlying cause attached where one exists. Encoding first scans the
 * whole value for non-finite reals, then dumps it with strict error handling. Decoding parses,
 * then requires an object at the root. The project functions add only the ProjectModel conversion
 * on top of these.
 */
#include "core/services/json_service.h"

#include "core/errors/app_exceptions.h"
#include "models/project_model.h"

#include <cmath>

namespace orv {

namespace {
// Recurses through arrays and objects; only floating-point numbers can be non-finite, so every
// other type answers false.
bool holdsNonFinite(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::number_float:
        return !std::isfinite(value.get<double>());
    case Json::value_t::array:
    case Json::value_t::object:
        for (const auto &item : value) {
            if (holdsNonFinite(item))
                return true;
        }
        return false;
    default:
        return false;
    }
}

const QString kUnserializable = QStringLiteral("对象包含无法序列化的数据");
} // namespace

std::string JsonService::encode(const Json &map, int indent)
{
    // nlohmann writes NaN and infinities as null; refuse them instead of losing data.
    if (holdsNonFinite(map)) {
        throw JsonDataException(
            kUnserializable,
            std::make_exception_ptr(std::domain_error("non-finite number")));
    }
    try {
        // Indent -1 gives the compact form and 2 the indented one; the strict handler throws on
        // invalid UTF-8 in strings, which becomes the same message as a non-finite number.
        return map.dump(indent, ' ', false, Json::error_handler_t::strict);
    } catch (const Json::exception &) {
        throw JsonDataException(kUnserializable, std::current_exception());
    }
}

std::string JsonService::encodeMap(const Json &map)
{
    return encode(map, 2);
}

std::string JsonService::encodeCompact(const Json &map)
{
    return encode(map, -1);
}

Json JsonService::decodeMap(std::string_view text)
{
    Json value;
    try {
        value = Json::parse(text.begin(), text.end());
    } catch (const Json::exception &) {
        // Syntax errors and numbers beyond the double range ("1e400") alike.
        throw JsonDataException(QStringLiteral("JSON 格式无效"), std::current_exception());
    }
    if (!value.is_object())
        throw JsonDataException(QStringLiteral("JSON 根节点必须是对象"));
    return value;
}

Json JsonService::decodeMap(const QString &text)
{
    // The UTF-8 bytes stay alive in utf8 for the whole call, which the string_view passed on
    // relies on.
    const QByteArray utf8 = text.toUtf8();
    return decodeMap(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

std::string JsonService::encodeProject(const ProjectModel &project)
{
    return encodeMap(project.toJson());
}

std::shared_ptr<const ProjectModel> JsonService::decodeProject(std::string_view text)
{
    const Json map = decodeMap(text);
    try {
        return ProjectModel::fromJson(map);
    } catch (const JsonDataException &) {
        // A JsonDataException from the reader keeps its own message; only other standard
        // exceptions are rewrapped.
        throw;
    } catch (const std::exception &) {
        throw JsonDataException(QStringLiteral("项目数据结构无效"), std::current_exception());
    }
}

std::shared_ptr<const ProjectModel> JsonService::decodeProject(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return decodeProject(
        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

} // namespace orv
