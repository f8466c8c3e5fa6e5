// What the dump shows of the title's offer (`ListOffer`), by the names it
// gives them, and what it leaves out: together every field of lists::Offer,
// so that a field added to the offer stops the build until it is placed.
#pragma once

#include "lists/offer.h"
#include "state/field_list.h"

namespace state {

using lists::Offer;

inline constexpr std::tuple kOfferFields{
    Field{"chosen", &Offer::chosen},
    Field{"messagesShown", &Offer::messagesShown},
    Field{"messagesScroll", &Offer::messagesScroll},
    Field{"messagesPageOrigin", &Offer::messagesPageOrigin},
    Field{"choices", &Offer::choices},
};

// The lists of the command line: a recording keeps them in its header.
inline constexpr std::tuple kOfferFieldsNotShown{
    Field{"requested", &Offer::requested},
};

static_assert(NamesEveryField<Offer>(std::tuple_cat(kOfferFields, kOfferFieldsNotShown)),
              "every field of lists::Offer must be shown in state::kOfferFields or named in kOfferFieldsNotShown");

}  // namespace state
