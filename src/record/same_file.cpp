// Apart from the rest of the record file, so that a program that reads records
// without asking this (read_bench) does not carry the file system library.
#include <filesystem>

#include "collection.h"

namespace quib::record {

bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

}  // namespace quib::record
