#pragma once
// Form files: a text description of a form and everything on it, in blocks that read like
// the VCL's own:
//
//   object Form1: TForm
//     Caption = 'Edit entry'
//     Width = 320
//     object Items1: TListBox
//       Anchors = [akLeft, akTop, akRight]
//       Items.Strings = (
//         'first'
//         'second')
//     end
//   end
//
// Values: integers, floating numbers, 'quoted' texts (a quote doubled, other characters
// below the space as #n), identifiers (enumeration members, True, False), [sets], and
// ( ... ) lists of texts for the lines of a Strings part. A part's properties are written
// as Part.Name. Only what differs from a new object of the class is written, so a form
// written, read and written again gives the same text.

#include <string>

namespace scrivel::gui::vcl {

class TVclForm;

// Reads the description into `form`: the top object sets the form's own properties and
// every nested object is made on it. Raises std::runtime_error naming the line.
void LoadFormText(TVclForm* form, const std::string& text);
std::string SaveFormText(TVclForm* form);

}  // namespace scrivel::gui::vcl
