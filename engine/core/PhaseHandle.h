#pragma once
// PhaseHandle: owns one phase handler; the handler is removed when the handle is reset, goes
// out of scope or is assigned another. Keep it beside whatever the handler's function uses
// (a service keeps the handles of its handlers as members), so the two end together. A handle
// that outlives its runtime does nothing when it ends.

#include <memory>
#include <utility>

namespace dw {

class PhaseHandlers;

class [[nodiscard]] PhaseHandle {
public:
    PhaseHandle() = default;
    PhaseHandle(std::weak_ptr<PhaseHandlers> handlers, int id) noexcept
        : handlers_(std::move(handlers)), id_(id) {}
    ~PhaseHandle() { reset(); }
    PhaseHandle(PhaseHandle&& other) noexcept;
    PhaseHandle& operator=(PhaseHandle&& other) noexcept;
    PhaseHandle(const PhaseHandle&) = delete;
    PhaseHandle& operator=(const PhaseHandle&) = delete;

    /// Removes the handler now (nothing if there is none).
    void reset() noexcept;
    /// Whether the handle still owns a handler.
    [[nodiscard]] explicit operator bool() const noexcept { return id_ != 0; }

private:
    std::weak_ptr<PhaseHandlers> handlers_;
    int id_ = 0;
};

}  // namespace dw
