#pragma once
// The names assets/settings.json must hold and their types, checked when the program starts.
namespace app {

void RequireBuildSettings();

}  // namespace app
