#include "OrvBasicLibs/OrvZ/OrvZStyledText.h"

OrvZStyledText::OrvZStyledText() : m_pEncode(OrvZTextEncode::Get(0)) {}

OrvZStyledText::~OrvZStyledText() = default;
