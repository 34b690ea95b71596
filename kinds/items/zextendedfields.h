#pragma once

namespace CmdImpl {
namespace Media {

// Passed by a derived command that declares arguments of its own (its fields() extends its base's
// with std::tuple_cat): the base's constructor then only sets its members, and the derived
// constructor writes or reads the whole list once with writeFields(*this) / readFields(*this).
struct ExtendedFields
{
};

} // namespace Media
} // namespace CmdImpl
