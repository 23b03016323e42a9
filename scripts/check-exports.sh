#!/bin/sh
# The engine library exports its interface and nothing of its inside: the
# classes of its public headers are in its dynamic symbol table, its back
# ends and private helpers are not. Usage: check-exports.sh libkestEngine.so
set -eu
lib=${1:?usage: check-exports.sh <engine library>}
symbols=$(nm -DC --defined-only "$lib")
status=0
for public in 'qvxgame::CGUIForm::' 'qvxcore::CRenderSystem::' 'qvxgame::CGameCore::' 'TiXmlElement::'; do
  if ! printf '%s\n' "$symbols" | grep -qF "$public"; then
    echo "not exported: $public" >&2
    status=1
  fi
done
for inside in 'SdlRender' 'NullRender' 'SdlBackend' 'CNullBackend' 'CGlyphFace'; do
  if printf '%s\n' "$symbols" | grep -q "\b$inside::"; then
    echo "exported, but the engine's own: $inside" >&2
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "the engine exports $(printf '%s\n' "$symbols" | wc -l) symbols, none of its inside"
exit "$status"
