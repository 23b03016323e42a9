// Glints (sparkles that show now and then over open objects), the one-off
// sparkle of a taken piece, and the pulses: the hover highlight of "push"
// objects drawn with their selection entry.
#include <algorithm>
#include <cmath>

#include "Globals.h"
#include "Levels/BaseBack.h"
#include "qvxcore/Mesh.h"
#include "qvxcore/Random.h"
#include "qvxcore/RenderSystem.h"
#include "qvxgame/BaseParamInitEmiter.h"
#include "qvxgame/ParticleSystem.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

namespace {

constexpr float kPi = 3.1415927f;

// Gives 0 to 1 as long as Rand stays within 0 to 32767.
float Random01() { return static_cast<float>(qvxcore::Rand()) / 32767.0f; }

}  // namespace

// ---- glints ----------------------------------------------------------------------

void CBaseBack::AddObjectGlint(int entry, int mode) {
  // The same entry and mode is taken once, so repeated opening does not pile up sparkles. One
  // entry may still hold a glint of each mode.
  for (const SObjectGlint& g : Glints)
    if (g.Entry == entry && g.Mode == mode) return;
  if (mode != 0 && mode != 1) return;
  const SBackObject* e = GetEntry(entry);
  if (GlintSystem == nullptr || e == nullptr || e->Triangle == nullptr || !e->VisibleTri) return;
  qvxmath::Vec3 position = e->Triangle->GetPosition3D();
  position.y = 90.0f;
  const qvxgame::CBaseParamInitEmiter params =
      qvxgame::CBaseParamInitEmiter::ClickAreaGlint(position, e->Triangle->GetRegion());
  const int id = GlintSystem->AddEmiter(params, 0.0f);
  // The emitter waits in state 0 until UpdateObjectGlints switches it to state 1. When no emitter
  // could be made, id is negative; the glint is listed all the same, and later code skips its
  // emitter calls.
  if (id >= 0) GlintSystem->SetEmiterState(id, 0, 0);
  SObjectGlint glint;
  glint.Entry = entry;
  glint.Mode = mode;
  glint.Emitter = id;
  Glints.push_back(glint);
}

// Removes the entry's glints of both modes. The emitter is put into state 3 before the erase,
// because its id is lost with the glint.
void CBaseBack::RemoveObjectGlint(int entry, int fade) {
  for (auto it = Glints.begin(); it != Glints.end();) {
    if (it->Entry != entry) {
      ++it;
      continue;
    }
    if (it->Emitter >= 0 && GlintSystem) GlintSystem->SetEmiterState(it->Emitter, 3, fade);
    it = Glints.erase(it);
  }
}

void CBaseBack::UpdateObjectGlints(float dt) {
  const float n = static_cast<float>(Glints.size());
  for (SObjectGlint& g : Glints) {
    if (g.Mode != 0 && g.Mode != 1) continue;
    switch (g.Phase) {
      case 0:
        // More glints mean longer waits, so the scene does not sparkle everywhere at once. A
        // single glint waits 2 to 5 seconds. With 3 the range is 2 to 8 (14 * 3 / 7 = 6), and from
        // 7 upwards it stays at 2 to 16.
        g.Timer = n == 1.0f ? 2.0f + 3.0f * Random01() : 2.0f + 14.0f * std::min(n / 7.0f, 1.0f) * Random01();
        g.Phase = 1;
        break;
      case 1:
        g.Timer -= dt;
        if (g.Timer <= 0.0f) {
          if (GlintSystem && g.Emitter >= 0) GlintSystem->SetEmiterState(g.Emitter, 1, 0);
          g.Timer = g.Mode == 1 ? 3.0f : 3.0f + 3.0f * Random01();
          g.Phase = 2;
        }
        break;
      case 2:
        g.Timer -= dt;
        if (g.Timer <= 0.0f) {
          if (GlintSystem && g.Emitter >= 0) GlintSystem->SetEmiterState(g.Emitter, 0, 0);
          // Going back to phase 0 makes the next update draw a new random wait, using the number
          // of glints at that time.
          g.Phase = 0;
        }
        break;
      default:
        break;
    }
  }
}

void CBaseBack::ShowSparkle(int entry, int /*unused1*/, int /*unused2*/) {
  const SBackObject* e = GetEntry(entry);
  if (e == nullptr || e->Object == nullptr || GlintSystem == nullptr) return;
  qvxmath::Vec3 lo, hi;
  if (auto* model = dynamic_cast<qvxgame::CStaticObject3D*>(e->Object)) model->GetAABBox(lo, hi);
  // The area is the model's box scaled by three in x and z: edges at -1 and 1 become -3 and 3.
  const qvxmath::Rect2 area(3.0f * lo.x, 3.0f * lo.z, 3.0f * hi.x, 3.0f * hi.z);
  qvxmath::Vec3 position = e->Object->GetPosition3D();
  position.y = 100.0f;
  GlintSystem->AddEmiter(qvxgame::CBaseParamInitEmiter::TakeSparkle(position, area), 1.0f);
}

// ---- pulses ------------------------------------------------------------------------

void CBaseBack::AddObjectPulse(int entry, int selEntry) {
  // An index of -1 means that the object has no selection entry, so there is nothing to highlight.
  if (selEntry == -1) return;
  for (SObjectPulse& p : Pulses)
    if (p.Entry == entry) {
      // A known pulse is sent towards idle and not added twice. State -2 is left alone, because
      // that pulse is already fading out to be erased.
      if (p.State != -2) p.State = -1;
      return;
    }
  SObjectPulse pulse;
  pulse.Progress = 3.0f + 4.0f * Random01();
  pulse.Entry = entry;
  pulse.SelEntry = selEntry;
  Pulses.push_back(pulse);
  if (SBackObject* s = GetEntry(selEntry)) {
    s->RenderKind = 1;
    s->CustomRender = 1;
  }
}

// Setting Hover asks for the highlight to come up or stay up. UpdateObjectPulses clears the flag
// each time, so the call has to be repeated for every update in which the highlight should hold.
void CBaseBack::StopObjectPulse(int entry) {
  for (SObjectPulse& p : Pulses)
    if (p.Entry == entry && p.State != -2) p.Hover = 1;
}

void CBaseBack::StopAllObjectPulses() {
  for (SObjectPulse& p : Pulses)
    if (p.State != -2) p.Hover = 1;
}

void CBaseBack::StopObjectPulseFast(int entry) {
  for (SObjectPulse& p : Pulses)
    if (p.Entry == entry && p.State != -2) {
      p.Hover = 1;
      p.FlashCount = 3;
    }
}

// An idle pulse is erased at once. One that is showing is marked -2 and fades out first, from its
// current Progress or, when fully up, from 1; UpdateObjectPulses then resets the selection entry
// and erases it.
void CBaseBack::RemoveObjectPulse(int entry) {
  for (auto it = Pulses.begin(); it != Pulses.end(); ++it) {
    if (it->Entry != entry) continue;
    switch (it->State) {
      case 0:
        if (SBackObject* s = GetEntry(it->SelEntry)) {
          s->Visible = 0;
          s->RenderKind = 0;
          s->CustomRender = 0;
        }
        Pulses.erase(it);
        return;
      case 2:
        it->Progress = 1.0f;
        it->State = -2;
        return;
      case 1:
      case -1:
        it->State = -2;
        return;
      default:
        return;
    }
  }
}

void CBaseBack::UpdateObjectPulses(float dt) {
  for (size_t i = 0; i < Pulses.size();) {
    SObjectPulse& p = Pulses[i];
    SBackObject* s = GetEntry(p.SelEntry);
    const SBackObject* e = GetEntry(p.Entry);
    if (s && e) {
      // The selection entry follows the render kind of its object: 0 becomes 1 and 2 becomes 3.
      if (e->RenderKind == 0) s->RenderKind = 1;
      if (e->RenderKind == 2) s->RenderKind = 3;
    }
    const bool hasObject = s && s->Object;
    bool removed = false;
    if (p.State == 0) {
      if (s) s->Visible = 0;
      if (p.Hover) {
        p.State = 1;
        p.Progress = 0.0f;
        p.Intensity = 0.0f;
        p.BlinkPhase = 0.0f;
        p.Blink = 0.0f;
        p.BlinkRising = 1.0f;
        p.FlashCount = 0;
      }
    } else if (p.State == 1) {
      if (s) s->Visible = 1;
      // The rise takes a third of a second. The sine makes it quick at first and soft at the end:
      // half way the intensity is already about 0.71.
      p.Progress += 3.0f * dt;
      if (p.Progress >= 1.0f) {
        p.State = 2;
        p.Progress = 0.0f;
        p.Intensity = 1.0f;
      } else if (hasObject) {
        p.Intensity = std::sin(p.Progress * kPi / 2.0f);
      }
    } else if (p.State == 2) {
      if (s) s->Visible = 1;
      if (!p.Hover) {
        p.State = -1;
        p.Progress = 1.0f;
      }
    } else if (p.State == -1 || p.State == -2) {
      if (s) s->Visible = 1;
      if (p.State == -1 && p.Hover) {
        // Progress is kept, so a highlight that had faded to 0.4 rises again from there without a
        // jump.
        p.State = 1;
      } else {
        p.Progress -= 3.0f * dt;
        const float v = std::sin(p.Progress * kPi / 2.0f);
        if (p.Progress <= 0.0f) {
          if (p.State == -2) {
            if (s) {
              s->Visible = 0;
              s->RenderKind = 0;
              s->CustomRender = 0;
            }
            Pulses.erase(Pulses.begin() + static_cast<long>(i));
            removed = true;
          } else {
            p.State = 0;
          }
        }
        // After the erase p no longer refers to this pulse, so it must not be touched; removed
        // guards both this line and the code below.
        if (!removed && hasObject) p.Intensity = v;
      }
    }
    // The index is not advanced, because the next pulse has moved into this place.
    if (removed) continue;
    if (p.State == 2) {
      p.BlinkPhase += 2.0f * dt;
      if (p.BlinkPhase >= 1.0f) {
        // Carries the overshoot over, so 1.1 goes on from 0.1. A half blink lasts half a second; a
        // completed fall takes one off FlashCount.
        p.BlinkPhase -= 1.0f;
        p.Blink = p.BlinkRising;
        const bool wasFalling = p.BlinkRising == 0.0f;
        p.BlinkRising = wasFalling ? 1.0f : 0.0f;
        if (wasFalling && p.FlashCount > 0) --p.FlashCount;
      } else {
        const float v = std::sin(p.BlinkPhase * kPi / 2.0f);
        p.Blink = p.BlinkRising != 0.0f ? v : 1.0f - v;
      }
    }
    p.Hover = 0;
    ++i;
  }
}

void CBaseBack::RenderHighlightedObject(qvxgame::CBaseGeometryObject* object) {
  if (object == nullptr) return;
  const SObjectPulse* pulse = nullptr;
  for (const SObjectPulse& p : Pulses) {
    const SBackObject* s = GetEntry(p.SelEntry);
    if (s && s->Object == object) {
      pulse = &p;
      break;
    }
  }
  if (pulse == nullptr) return;
  auto* model = dynamic_cast<qvxgame::CStaticObject3D*>(object);
  if (model == nullptr) return;
  // The three factors multiply, so any of them at 0 hides the highlight: alpha 1, intensity 0.5
  // and blink 0.5 give 0.25.
  const float strength = pulse->Alpha * pulse->Intensity * pulse->Blink;
  if (pulse->FlashCount > 0) {
    qvxcore::SMaterial material;
    material.Diffuse = {1.0f, 0.0f, 0.0f, strength * 0.2f};
    material.Ambient = {1.0f, 0.0f, 0.0f, strength * 0.2f};
    material.Specular = {0.0f, 0.0f, 0.0f, 0.0f};
    material.Emissive = {0.0f, 0.0f, 0.0f, 0.0f};
    qvxcore::CRenderSystem* render = mRenderSys ? mRenderSys : qvxcore::CRenderSystem::Active();
    if (render) render->SetMaterial(material);
    model->RenderEx(1, 1, 0, 1, 1);
  }
  model->RenderAsOverlay(strength);
}

// Scales the pulses' drawing without disturbing their states, so they carry on when the alpha
// comes back.
float CBaseBack::SetObjectPulsesAlpha(float alpha) {
  for (SObjectPulse& p : Pulses) p.Alpha = alpha;
  return alpha;
}

void CBaseBack::ClearGlintsAndPulses() {
  // The emitters are switched first, since their ids are gone once the list is cleared.
  for (const SObjectGlint& g : Glints)
    if (g.Emitter >= 0 && GlintSystem) GlintSystem->SetEmiterState(g.Emitter, 3, 0);
  Glints.clear();
  Pulses.clear();
}
