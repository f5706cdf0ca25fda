#pragma once
// The path walk of the atomic writes (AtomicFile.h): a path followed one
// name at a time from the root, with links followed by this program's own
// rule rather than the kernel's. For util's own files only.

#include <filesystem>
#include <string>

#include <sys/types.h>

namespace toroxa::file_walk
{

/// what: the reason errno err gives, after what.
std::string ErrnoText(const char* what, int err);

/// What a file that is not a regular file is, for the message that refuses
/// to replace it; empty for a regular file or a symbolic link.
std::string NonRegularKind(mode_t mode);

/// Opens the folder of the file target names, following links by the rule
/// of WriteFileAtomically: folderFd (the caller's to close) and name are
/// that folder and the file's name in it; folderPath, when given, the
/// folder's path without links. reading: the advice of a refusal is that
/// of an open.
bool OpenTargetFolder(const std::filesystem::path& target, int& folderFd, std::string& name,
                      std::string& error, std::filesystem::path* folderPath = nullptr, bool reading = false);

} // namespace toroxa::file_walk
