#pragma once

#include "core/material_library/material_library_records.h"
#include "models/json_readers.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <unordered_map>

namespace orv {

class ProjectModel;
class StorageService;
using ProjectPtr = std::shared_ptr<const ProjectModel>;

// Where stored programs use library materials, and the rewrite of those references when
// materials are renamed or moved. Programs name a material by its relative path as a plain
// JSON string anywhere in their file; only whole strings equal to a path count.
class MaterialReferences
{
public:
    // Old path -> new path, as UTF-8 (the form the JSON strings have).
    using Replacements = std::unordered_map<std::string, std::string>;

    static Replacements replacementsFor(const QList<MaterialPathChange> &changes);

    // project.json of the root when it exists, then the programs/*.json files (any letter case
    // of the extension) by name, backups (*.backup.json) left out; sub-folders are not searched.
    static QStringList projectJsonFiles(const StorageService &storage);

    // The uses of the path in every program file, in file order. Files that are missing or
    // are not JSON are skipped; one that cannot be read as UTF-8 throws
    // FileOperationException "读取文件失败：<file>".
    static QList<MaterialLibraryUsage> findUsages(const StorageService &storage, const QString &path);
    // The uses of the path in one decoded program: page backgrounds ("页面背景", key "source"),
    // every key of a component at any depth holding it, and the program settings ("节目设置").
    // Plain elements of arrays are not reported.
    static QList<MaterialLibraryUsage> collectUsages(const Json &root, const QString &path,
                                                     const QString &programName);

    // Replaces every string equal to a key of the map (never keys of objects, never parts of
    // strings) by its value; true when anything changed.
    static bool replaceStrings(Json &value, const Replacements &replacements);
    static bool replaceString(Json &value, const QString &from, const QString &to);

    // Reads each program file once and writes back, compact and with its key order kept,
    // those that held an old path. Files that are not JSON stay untouched. Returns the number
    // of files written. Throws the reader's or the atomic write's FileOperationException;
    // files rewritten before it stay rewritten.
    static int rewriteProgramFiles(const StorageService &storage, const Replacements &replacements);

    // The program with the paths replaced, or null when it holds none of them.
    static ProjectPtr rewriteProgram(const ProjectModel &program, const Replacements &replacements);
};

} // namespace orv
