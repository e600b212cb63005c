#pragma once
// The flat column header of the system's report lists (the header window's style set to 0).
namespace forms {

class ListView;

void FlattenListHeader(ListView* list);

} // namespace forms
