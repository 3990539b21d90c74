// Resource identifiers of the class library's own resources (framework.rc),
// in a block of their own above the program's.
#pragma once

// Strings: the standard messages of data exchange
#define IDS_FRAMEWORK_PARSE_INT 0xF110
#define IDS_FRAMEWORK_PARSE_NUMBER 0xF111
#define IDS_FRAMEWORK_PARSE_INT_RANGE 0xF112
