#pragma once

#include "models/json_readers.h"

#include <memory>
#include <string>
#include <string_view>

namespace orv {

class ProjectModel;

// Turns maps into JSON text and back; every failure is a JsonDataException.
class JsonService
{
public:
    // Indented by two spaces, keys in the map's own order, non-ASCII written as itself,
    // integral reals keeping their fraction (1920.0). Throws JsonDataException
    // "对象包含无法序列化的数据" for values JSON cannot hold (non-finite reals, bad UTF-8).
    static std::string encodeMap(const Json &map);
    // The same without any whitespace (settings.json, manifests).
    static std::string encodeCompact(const Json &map);
    // "JSON 格式无效" on a syntax error, "JSON 根节点必须是对象" for a non-object root.
    static Json decodeMap(std::string_view text);
    static Json decodeMap(const QString &text);

    // encodeMap of the program's JSON object.
    static std::string encodeProject(const ProjectModel &project);
    // decodeMap, then the tolerant program reader. A JsonDataException propagates; any
    // other failure while building becomes JsonDataException "项目数据结构无效".
    static std::shared_ptr<const ProjectModel> decodeProject(std::string_view text);
    static std::shared_ptr<const ProjectModel> decodeProject(const QString &text);

private:
    static std::string encode(const Json &map, int indent);
};

} // namespace orv
