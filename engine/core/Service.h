#pragma once
// Service: a per-runtime module (physics world, stored settings, input, UI events, ...).
// Services are made on first use by Runtime::service<S>(), which calls S(Runtime&).

namespace dw {

class Service {
public:
    virtual ~Service() = default;
};

}  // namespace dw
