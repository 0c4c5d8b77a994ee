/*
 * Names the places a difference touches in one or both builds' symbol tables, joining the two
 * names with " | " where they differ. DifferenceNamer seeks each build's PlaceNamer to an address
 * and works out the stretch of addresses over which the answer holds. It also decides whether one
 * name or both are shown, and writes the text into room the caller gives. PlacesTouched lists a
 * range's first places from each build.
 */
#include "compare/difference_names.h"

#include <algorithm>

#include "texts/core_texts.h"

namespace duomira::compare {
namespace {

// A range of a report may cover thousands of symbols: the first few tell where it lies.
constexpr std::size_t kMostPlacesShown = 4;

// Between the names of the two builds where they differ.
constexpr std::string_view kJoint = " | ";

// Returns whichever is present when the other is empty, or the first when they are equal.
// Otherwise it builds "first | second" in out and returns a view of it, so out must outlive the
// view.
std::string_view Joined(std::string_view first, std::string_view second, std::string& out) {
  if (first.empty() || second.empty() || first == second) return first.empty() ? second : first;
  out.assign(first);
  out += kJoint;
  out += second;
  return out;
}

std::string PlacesIn(const symbols::SymbolTable* table, const image::AddressRange& range) {
  if (table == nullptr) return {};
  std::string text;
  std::size_t count = 0;
  table->ForEachPlaceIn(range, [&](const symbols::Place& place) {
    // The count keeps rising past four so the note can tell how many were left out: 7 places give
    // four names and a note for 3.
    if (count++ >= kMostPlacesShown) return;
    if (!text.empty()) text += ", ";
    text += symbols::PlaceText(*table, place, symbols::PlaceStyle::kReader);
  });
  if (count > kMostPlacesShown) text += texts::Fill(texts::kMorePlaces, {std::to_string(count - kMostPlacesShown)});
  return text;
}

}  // namespace

DifferenceNamer::DifferenceNamer(const BuildSymbols& builds, symbols::PlaceStyle style) {
  if (builds.file1 != nullptr) namer1_.emplace(*builds.file1, style);
  if (builds.file2 != nullptr) namer2_.emplace(*builds.file2, style);
}

std::string_view DifferenceNamer::Both(std::uint32_t address) {
  // The string is grown to the room the seek reports, written into, then cut to what Put wrote.
  both_.resize(Seek(address));
  both_.resize(static_cast<std::size_t>(Put(both_.data()) - both_.data()));
  return both_;
}

std::size_t DifferenceNamer::SeekElsewhere(std::uint32_t address) {
  // The stretch starts as the whole address space and is narrowed to where every namer's answer
  // holds: the latest first address and the earliest last one.
  stretchFirst_ = 0;
  stretchLast_ = 0xFFFFFFFF;
  for (std::optional<symbols::PlaceNamer>* namer : {&namer1_, &namer2_}) {
    if (!*namer) continue;
    (*namer)->Seek(address);
    stretchFirst_ = std::max(stretchFirst_, (*namer)->StretchFirst());
    stretchLast_ = std::min(stretchLast_, (*namer)->StretchLast());
  }
  const bool named1 = namer1_ && namer1_->owner();
  const bool named2 = namer2_ && namer2_->owner();
  if (named1 && named2) {
    // The names are compared again only when either namer's NameChanges value differs from the one
    // stored.
    if (namer1_->NameChanges() != names1_ || namer2_->NameChanges() != names2_) {
      names1_ = namer1_->NameChanges();
      names2_ = namer2_->NameChanges();
      namesAgree_ = namer1_->name() == namer2_->name();
    }
    // Of one name, the texts agree where offset and mark do; the offsets keep their
    // difference through the stretch.
    const bool agree =
        namesAgree_ && namer1_->offset() == namer2_->offset() && namer1_->owner().initialValue == namer2_->owner().initialValue;
    // One text is shown when both builds agree on name, offset and initial-value mark; otherwise
    // both are shown.
    shown_ = agree ? Shown::kFirst : Shown::kBoth;
  } else {
    shown_ = named1 ? Shown::kFirst : named2 ? Shown::kSecond : Shown::kNothing;
  }
  switch (shown_) {
    case Shown::kNothing: maxLength_ = 0; break;
    case Shown::kFirst: maxLength_ = namer1_->MaxLength(); break;
    case Shown::kSecond: maxLength_ = namer2_->MaxLength(); break;
    // Room for both texts and the joint, the most PutBoth can write.
    case Shown::kBoth: maxLength_ = namer1_->MaxLength() + kJoint.size() + namer2_->MaxLength(); break;
  }
  return maxLength_;
}

char* DifferenceNamer::PutBoth(char* out) const {
  char* const first = out;
  // Both texts are written first, with room for the joint left between them, and then compared in
  // place.
  char* const firstEnd = namer1_->Put(first);
  char* const second = firstEnd + kJoint.size();
  char* const secondEnd = namer2_->Put(second);
  const std::string_view text1(first, static_cast<std::size_t>(firstEnd - first));
  const std::string_view text2(second, static_cast<std::size_t>(secondEnd - second));
  if (text2.empty() || text1 == text2) return firstEnd;
  // Only the second has text, so it is moved down to start at out.
  if (text1.empty()) return std::copy(second, secondEnd, first);
  // The joint goes into the gap left for it.
  std::copy(kJoint.begin(), kJoint.end(), firstEnd);
  return secondEnd;
}

std::string PlacesTouched(const BuildSymbols& builds, const image::AddressRange& range) {
  const std::string first = PlacesIn(builds.file1, range);
  const std::string second = PlacesIn(builds.file2, range);
  std::string both;
  return std::string(Joined(first, second, both));
}

}  // namespace duomira::compare
