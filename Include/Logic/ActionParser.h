#pragma once
// Reads the "Actions" list of an episode, back or region element into a
// group map.
#include <string>

#include "Logic/ActionStep.h"

class TiXmlNode;

// Parses the first "Actions" child of "element" into "groups"; "file" only
// names the source in log entries. "clear" empties the map first. A group
// name already in the map keeps its first definition.
void LoadSadanieActions(const TiXmlNode* element, SActionGroupMap& groups, const std::wstring& file, bool clear);
