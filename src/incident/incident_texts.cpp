/*
 * Builds the display strings of an incident, the larger from the smaller: the tip joins the
 * translated kind, the clock and the severity text, and each map entry carries that tip. A value
 * the incident lacks gives an empty string, which the tip tests for.
 */
#include "incident/incident_texts.h"

#include <cstdio>

#include "language/text_catalog.h"

namespace tarvix {

std::string IncidentSeverityText(const Incident& incident) {
  if (!incident.severity_g) return {};
  char text[32];
  std::snprintf(text, sizeof text, "%.2f g", *incident.severity_g);
  return text;
}

std::string IncidentPlaceText(const Incident& incident) {
  if (!incident.position) return {};
  char text[64];
  std::snprintf(text, sizeof text, "%.5f, %.5f", incident.position->latitude, incident.position->longitude);
  return text;
}

std::string IncidentTipText(const Incident& incident) {
  std::string tip = Tr(IncidentKindText(incident.kind)) + ", " + IncidentClockText(incident);
  const std::string severity = IncidentSeverityText(incident);
  if (!severity.empty()) tip += ", " + severity;
  return tip;
}

std::string IncidentMapText(const std::vector<const Incident*>& incidents) {
  std::string text = "[";
  for (const Incident* incident : incidents) {
    if (!incident->position) continue;
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, "[%.6f,%.6f,%d,\"", incident->position->latitude,
                  incident->position->longitude, static_cast<int>(incident->kind));
    // Longer than the opening bracket means an entry is already in, so incidents skipped above
    // leave no stray comma.
    if (text.size() > 1) text += ',';
    text += numbers;
    for (const char c : IncidentTipText(*incident)) {
      if (c == '"' || c == '\\') text += '\\';
      // Control bytes are dropped, as JSON forbids them raw in a string. The cast keeps UTF-8
      // bytes from 0x80 up, which a signed char would make negative.
      if (static_cast<unsigned char>(c) >= 0x20) text += c;
    }
    text += "\"]";
  }
  return text + "]";
}

}  // namespace tarvix
