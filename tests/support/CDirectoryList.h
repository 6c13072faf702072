#pragma once

#include "reference/CDirectories.h"

#include <string>
#include <vector>

// Copies of a directory's entries, in file order.
std::vector<std::string> List(const CDirectories& directories, EDirectory directory);
