#include "reader.h"

namespace quib::record {

// TODO(reader)
void Reader::resetReader() {}
tree::Node* Reader::readGame(std::FILE*) { return nullptr; }

}  // namespace quib::record
