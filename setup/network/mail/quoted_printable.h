// Quoted-printable (RFC 2045) for the text part of a multipart mail, whose
// heading says "Content-Transfer-Encoding: quoted-printable".
//
// Line ends ("\r\n" or a lone "\n") become CRLF hard breaks; a lone CR is
// encoded. Printable ASCII stays as it is, "=" and every other byte become
// "=XX"; a space or tab before a line end is encoded so that no transport
// can strip it. Lines are at most 76 characters, broken by "=" CRLF.
#pragma once

#include <string>
#include <string_view>

namespace dvr::mail {

std::string EncodeQuotedPrintable(std::string_view text);

}  // namespace dvr::mail
