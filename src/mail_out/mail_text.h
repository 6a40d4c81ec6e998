#pragma once
// The texts of the mails of a turn: the text report in UTF-8, the text of a player's mail and
// the same text as a page for mail programs that show plain text in a proportional font.

#include <string>
#include <string_view>

// The name of the text report in NAME.POST/.
inline constexpr std::string_view kReportFileName = "Auswertung.txt";

// Auswertung.txt: NAME.AUS (code page 437) in UTF-8, line for line, each line ended by CR LF.
// A control byte inside a line becomes the symbol that the console shows for it.
std::string ReportInUtf8(std::string_view aus);

// The same lines, each ended by LF alone: the report as a mail's text holds it.
std::string ReportLines(std::string_view aus);

// The text of one player's mail, lines ended by LF: the greeting (naming the turn's page when
// turnPageUrl is not empty), an empty line, the report, and then, after an empty line, the
// player's order form (UTF-8, its line ends made LF, a control character other than the tab as
// its console symbol; nothing when the form is empty).
std::string MailText(std::string_view pseudonymUtf8, std::string_view gameNameUtf8,
                     std::string_view turnNameUtf8, std::string_view turnPageUrl,
                     std::string_view report, std::string_view form);

// A UTF-8 text as page text: plain ASCII, every other character as a decimal character
// reference, &, <, > and " as references too; line ends and tabs stay, any other control
// character becomes its console symbol. A byte that is not UTF-8 shows as U+FFFD.
std::string Utf8AsHtmlText(std::string_view utf8);

// The HTML part of a mail: a page whose body is the text in one <pre> element.
std::string MailHtml(std::string_view titleUtf8, std::string_view text);
