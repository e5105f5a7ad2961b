#pragma once
// Connectivity: whether the internet can be reached. The desktop build has no check of its own
// and answers online unless the run was started with `--offline`; a phone build asks the
// system. Main thread.

#include "engine/core/Service.h"

namespace dw {

class Runtime;

class Connectivity final : public Service {
public:
    explicit Connectivity(Runtime&) {}

    [[nodiscard]] bool internetReachable() const noexcept { return !offline_; }
    /// Cuts the game off from every network (`--offline`, tests).
    void setOffline(bool offline) noexcept { offline_ = offline; }

private:
    bool offline_ = false;
};

}  // namespace dw
