// The built-in demonstration: the whole story of a console lock as a script, headless in virtual
// time, with a picture of the screen at each stage.
#pragma once

#include <string>

namespace host {

// The demonstration's operator, and its idle timeout: ten seconds instead of five minutes.
inline constexpr char kDemoOperator[] = "demo";
inline constexpr char kDemoTimeout[] = "10000";
// The on-screen keyboard's seed in the demonstration, so that every run draws the same pictures.
inline constexpr unsigned kDemoKeyboardSeed = 20240601;

// Makes the directory for the pictures, as mkdir without -p would: one level, an existing
// directory is fine. False with the problem in error.
bool MakeDemoOutput(const std::string& outDir, std::string& error);

// The script, writing its pictures into outDir (01-login.png ... 09-unlocked.png).
std::string DemoScript(const std::string& outDir);

}  // namespace host
