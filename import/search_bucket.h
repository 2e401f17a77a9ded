#pragma once

#include <array>
#include <cstdint>

// How a path of the ADPCM search reached a step: the slot of the path it
// extends and the code it took.
struct SearchLink {
    uint16_t parent : 12; // below 89 * SearchBucket::kMostOffers
    uint16_t code : 4;
};

// A live path extended by one code.
struct SearchOffer {
    int64_t cost; // squared error so far
    int32_t predictor;
    SearchLink link;
};

// The cheapest offers landing on one step index, cheapest first: the next
// paths of that step index. An offer is kept unless a kept one is its twin
// (nearly the same predictor) and costs no more; a dearer twin leaves for
// it, or else the dearest kept one when the bucket is full. Each field is an
// array of its own, so that where the processor has AVX2 a bucket of four
// is compared and shifted a whole field at a time.
struct SearchBucket {
    static constexpr int kMostOffers = 8;

    std::array<int64_t, kMostOffers> costs{};
    std::array<int32_t, kMostOffers> predictors{};
    std::array<SearchLink, kMostOffers> links{};
    int64_t limit = INT64_MAX; // what an offer must cost less than to be kept
    int count = 0;
    int32_t nearness = 0; // predictors this near are twins

    // Takes the first offer into a bucket keeping at most width.
    void start(const SearchOffer &offer, int width)
    {
        costs[0] = offer.cost;
        predictors[0] = offer.predictor;
        links[0] = offer.link;
        count = 1;
        if (width == 1)
            limit = offer.cost;
    }
    // Takes an offer into a bucket that holds some already.
    void place(const SearchOffer &offer, int width);
    // The same for a bucket four wide, with AVX2.
    void placeInFour(const SearchOffer &offer);
};

// Whether SearchBucket::placeInFour can run on this processor.
bool searchBucketsHaveAvx2();
