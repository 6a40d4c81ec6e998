#pragma once
// The turn's page made whole for reading from a mail: NAME.HTM refers to its style sheet and
// order images in the folder above it, which a mail does not have.

#include <string>
#include <string_view>

// NAME.HTM with the link to ../boerse.css replaced by a <style> element that holds the style
// sheet (in a character data section, so that the page stays well-formed XML), and every
// ../<image>.gif replaced by the image as a data: URI; every other byte as in the page.
std::string WholePage(std::string_view page);
