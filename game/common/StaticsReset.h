#pragma once
// StaticsReset: the game's static fields (mission tallies, the finisher flag, the button flags,
// ...) live for the whole program, so each subsystem offers one function that puts its statics
// back to their start values. A subsystem registers that function here from its own source file;
// tests call the subsystem's function in their set-up, and a fresh game run calls resetAll.
//
//   static const StaticsResetRegistrar kReset("shared flags", &resetSharedFlags);

#include <string>
#include <vector>

class StaticsReset {
public:
    using Fn = void (*)();

    /// Registers a subsystem's reset; a second one under the same name replaces the first.
    static void add(std::string subsystem, Fn fn);
    /// Runs every registered reset, in the order they were registered.
    static void resetAll();
    /// Names of the registered subsystems, in registration order.
    [[nodiscard]] static std::vector<std::string> subsystems();
};

struct StaticsResetRegistrar {
    StaticsResetRegistrar(const char* subsystem, StaticsReset::Fn fn) {
        StaticsReset::add(subsystem, fn);
    }
};
