#pragma once
// ChartboostInit: the Chartboost adapter. The game lists Chartboost in no place it shows ads
// from, so the adapter does nothing.

#include <string>

class ChartboostInit {
public:
    void cbInit(const std::string& appId, const std::string& appSignature);
};
