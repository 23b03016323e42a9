#pragma once
// The demo's logo screens (DataLoc/Logo) and the loading screen's model
// "Q_MM.QVXM" with its textures.
#include <string>

bool WriteDemoLoading(const std::string& demoFolder);
