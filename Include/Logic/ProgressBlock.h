#pragma once
// The progress state's block in the profile file: little-endian, int32
// counts, every name and text a 100-byte UTF-16LE field. Of every action
// group only the name and the run counter are stored.
#include <cstddef>

#include "Logic/BinaryStream.h"
#include "Logic/EpisodInfo.h"

// Width of every text field of the block.
inline constexpr size_t kProgressTextBytes = 100;
// Size of a block with no backs, tasks or groups.
inline constexpr size_t kEmptyProgressBlockBytes = 236;

// The whole block. Writing stops at the first failed write. Reading clears
// the record first; a short read answers false and keeps every entry that
// was read whole.
bool WriteProgressBlock(CBinaryWriter& out, const SEpisodInfo& info);
bool ReadProgressBlock(CBinaryReader& in, SEpisodInfo& info);

// The parts the block is made of.
bool WriteSadanieSimpleList(CBinaryWriter& out, const SSadanieSimpleList& list);
bool ReadSadanieSimpleList(CBinaryReader& in, SSadanieSimpleList& list);
bool WriteSadanieComplexList(CBinaryWriter& out, const SSadanieComplexList& list);
bool ReadSadanieComplexList(CBinaryReader& in, SSadanieComplexList& list);
bool WriteActionGroupRefs(CBinaryWriter& out, const SActionGroupMap& groups);
bool ReadActionGroupRefs(CBinaryReader& in, SActionGroupMap& groups);
