"""Candles of every asset from one seeded random walk of its price, the same in every run with the same
seed (--seed).

The walk of an asset is a Brownian bridge over 2**33 seconds from the Unix epoch, drawn by midpoint
displacement: the log-price at the middle of an interval is the mean of its ends plus a normal step of
variance SIGMA**2 * length / 4, drawn from a hash of the seed, the asset and the node. A second's price
depends only on the nodes above it, so any time is priced without walking up to it, and history, the
current candle and every candle size agree: a candle opens at the price of its start and closes at that of
its end (of now, for the current one), the next candle's open. Its extremes are those of 9 evenly spread
points. Candle ids count the candles of their size from the epoch (id = from / size), so the current
candle continues the history's ids.

Requests of the websocket API (wire name: answer name):
  get-candles        candles        body {"active_id", "size", "from", "count"}, {"active_id", "size", "to",
                                    "count"} or {"active_id", "size", "from_id", "to_id"} (ids included),
                                    optional "only_closed": {"candles": [{"id", "from", "to", "open",
                                    "close", "min", "max", "volume"}, ..]}, oldest first, at most 1000 (the
                                    latest asked), none after the current candle, or after the last
                                    closed one for "only_closed" ("to" counts back from it)
  get-first-candles  first-candles  body {"active_id"}: {"candles_by_size": {"<size>": the current candle}}
                                    for every size from 1 second to 30 days
A body of another shape, or a size not in SIZES, gets status 4000 and {"message": why}.
"""

import hashlib
import math
import struct
import time

from .answers import OK, is_int, refused

SIZES = (1, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600, 7200, 14400, 28800, 43200, 86400, 604800,
         2592000, 31536000)
FIRST_CANDLE_SIZES = SIZES[:-1]
LEVELS = 33
# About 1% a day.
SIGMA = 3.4e-5
LIMIT = 1000
SAMPLES = 8
DIGITS = 6


class Walk:
    """The price walk of one asset."""

    def __init__(self, seed, active_id):
        self.key = b"%d:%d" % (seed, active_id)
        self.base = 1 + self._uniform(b"base") * 999
        self.nodes = {}

    def _uniform(self, tag):
        digest = hashlib.blake2b(self.key + b":" + tag, digest_size=8).digest()
        return (struct.unpack(">Q", digest)[0] + 0.5) / 2.0 ** 64

    def _midpoint(self, level, index, span, low, high):
        node = (level, index)
        if node not in self.nodes:
            if len(self.nodes) > 1_000_000:
                self.nodes.clear()
            tag = b"%d:%d" % node
            normal = math.sqrt(-2 * math.log(self._uniform(tag + b"a"))) * math.cos(
                2 * math.pi * self._uniform(tag + b"b"))
            self.nodes[node] = (low + high) / 2 + SIGMA * math.sqrt(span / 4) * normal
        return self.nodes[node]

    def price(self, second):
        low, high, value_low, value_high = 0, 1 << LEVELS, 0.0, 0.0
        second = min(max(second, 0), high)
        level = index = 0
        while high - low > 1 and second not in (low, high):
            middle = (low + high) // 2
            value = self._midpoint(level, index, high - low, value_low, value_high)
            if second < middle:
                high, value_high, index = middle, value, 2 * index
            else:
                low, value_low, index = middle, value, 2 * index + 1
            level += 1
        log_price = value_low if second == low else value_high
        return round(self.base * math.exp(log_price), DIGITS)

    def candle(self, size, candle_id, now):
        start = candle_id * size
        end = min(start + size, now)
        prices = [self.price(start + (end - start) * k // SAMPLES) for k in range(SAMPLES + 1)]
        volume = int(self._uniform(b"volume:%d:%d" % (size, candle_id)) * 1000 * size) + 1
        return {"id": candle_id, "from": start, "to": start + size, "open": prices[0], "close": prices[-1],
                "min": min(prices), "max": max(prices), "volume": volume}


class Market:
    def __init__(self, seed):
        self.seed = seed
        self.walks = {}

    def walk(self, active_id):
        if active_id not in self.walks:
            self.walks[active_id] = Walk(self.seed, active_id)
        return self.walks[active_id]

    def get_candles(self, _account, body):
        if not isinstance(body, dict) or not is_int(body.get("active_id")) or not is_int(body.get("size")) or \
                body["size"] not in SIZES:
            return refused("active_id and one of the sizes are needed")
        size = body["size"]
        now = int(time.time())
        newest = now // size - (1 if body.get("only_closed") is True else 0)
        if is_int(body.get("from_id")) and is_int(body.get("to_id")):
            first, last = body["from_id"], body["to_id"]
        elif is_int(body.get("count")) and body["count"] >= 0 and is_int(body.get("from")):
            first = body["from"] // size
            last = first + body["count"] - 1
        elif is_int(body.get("count")) and body["count"] >= 0 and is_int(body.get("to")):
            last = min(body["to"] // size, newest)
            first = last - body["count"] + 1
        else:
            return refused("from and count, to and count, or from_id and to_id are needed")
        last = min(last, newest)
        first = max(first, 0, last - LIMIT + 1)
        walk = self.walk(body["active_id"])
        return OK, {"candles": [walk.candle(size, candle_id, now) for candle_id in range(first, last + 1)]}

    def get_first_candles(self, _account, body):
        if not isinstance(body, dict) or not is_int(body.get("active_id")):
            return refused("active_id is needed")
        now = int(time.time())
        walk = self.walk(body["active_id"])
        return OK, {"candles_by_size": {str(size): walk.candle(size, now // size, now)
                                        for size in FIRST_CANDLE_SIZES}}


def add_routes(app, state):
    market = Market(state.seed)
    state.requests["get-candles"] = ("candles", market.get_candles)
    state.requests["get-first-candles"] = ("first-candles", market.get_first_candles)
