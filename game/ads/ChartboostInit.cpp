/*
 * Accepts the Chartboost id and signature and ignores both, so calling it changes nothing.
 */
#include "game/ads/ChartboostInit.h"

void ChartboostInit::cbInit(const std::string&, const std::string&) {}
