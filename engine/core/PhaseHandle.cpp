/*
 * Transfers and ends the ownership of one handler. Id 0 marks a handle that owns nothing; moving
 * from a handle or resetting it sets that, so a handler is not removed twice.
 */
#include "engine/core/PhaseHandle.h"

#include <utility>

#include "engine/core/PhaseHandlers.h"

namespace dw {

PhaseHandle::PhaseHandle(PhaseHandle&& other) noexcept
    : handlers_(std::move(other.handlers_)), id_(std::exchange(other.id_, 0)) {}

PhaseHandle& PhaseHandle::operator=(PhaseHandle&& other) noexcept {
    if (this != &other) {
        reset();
        handlers_ = std::move(other.handlers_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void PhaseHandle::reset() noexcept {
    if (id_ == 0) return;
    if (auto handlers = handlers_.lock()) handlers->remove(id_);
    handlers_.reset();
    id_ = 0;
}

}  // namespace dw
