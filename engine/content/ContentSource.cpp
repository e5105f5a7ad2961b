/*
 * Text held in memory is copied out without touching the disk; otherwise the file is read with
 * kMaxFileBytes as the limit.
 */
#include "engine/content/ContentSource.h"

#include "engine/core/FileRead.h"

namespace dw {

bool ContentSource::read(std::string& out, std::string& error) const {
    if (text) {
        out = *text;
        return true;
    }
    FileTextResult file = readFileText(this->file, kMaxFileBytes);
    if (!file.ok()) {
        error = "the file " + file.error;
        return false;
    }
    out = std::move(file.text);
    return true;
}

}  // namespace dw
