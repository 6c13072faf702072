#pragma once

#include <string>
#include <string_view>

// Record and directory bytes are code page 866; they are decoded only to be shown.
std::string Cp866ToUtf8(std::string_view bytes);
