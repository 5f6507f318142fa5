"""Candles from the seeded price walk of each asset: every request form, and the agreement of history,
the current candle and the sizes."""

import time
import unittest

from harness import Platform, PlatformTestCase

HOUR = 3600


class CandlesTest(PlatformTestCase):
    async def candles(self, socket, **body):
        answer = await socket.answer("get-candles", "candles", {"split_normalization": False, **body}, "2.0")
        self.assertEqual(answer["status"], 2000, answer)
        return answer["msg"]["candles"]

    async def test_the_three_forms_give_the_same_candles_of_one_walk(self):
        socket = await self.socket()
        past = (int(time.time()) // HOUR - 48) * HOUR
        by_from = await self.candles(socket, active_id=1, size=60, **{"from": past}, count=30)
        by_to = await self.candles(socket, active_id=1, size=60, to=past + 29 * 60, count=30)
        first = past // 60
        by_ids = await self.candles(socket, active_id=1, size=60, from_id=first, to_id=first + 29)
        self.assertEqual(len(by_from), 30)
        self.assertEqual(by_from, by_to)
        self.assertEqual(by_from, by_ids)
        for before, after in zip(by_from, by_from[1:]):
            self.assertEqual(after["id"], before["id"] + 1)
            self.assertEqual((after["from"], after["open"]), (before["to"], before["close"]))
        for candle in by_from:
            self.assertEqual(candle["from"], candle["id"] * 60)
            self.assertLessEqual(candle["min"], min(candle["open"], candle["close"]))
            self.assertGreaterEqual(candle["max"], max(candle["open"], candle["close"]))
            self.assertGreater(candle["min"], 0)
        # A larger size over the same time opens and closes with its first and last small candle.
        hours = await self.candles(socket, active_id=1, size=1800, **{"from": past}, count=1)
        self.assertEqual((hours[0]["open"], hours[0]["close"]), (by_from[0]["open"], by_from[-1]["close"]))
        other = await self.candles(socket, active_id=2, size=60, **{"from": past}, count=30)
        self.assertNotEqual([c["close"] for c in other], [c["close"] for c in by_from])

    async def test_history_ends_with_the_current_candle_which_the_first_candles_continue(self):
        socket = await self.socket()
        for _ in range(3):
            now = int(time.time())
            latest = await self.candles(socket, active_id=3, size=5, to=now + HOUR, count=3)
            closed = await self.candles(socket, active_id=3, size=5, to=now + HOUR, count=2, only_closed=True)
            first = (await socket.answer("get-first-candles", "first-candles", {"active_id": 3}))["msg"]
            if int(time.time()) // 5 == now // 5:
                break  # all within one candle of 5 s
        current = first["candles_by_size"]["5"]
        self.assertEqual([c["id"] for c in latest], [now // 5 - 2, now // 5 - 1, now // 5])
        self.assertEqual((current["id"], current["open"]), (latest[-1]["id"], latest[-1]["open"]))
        self.assertEqual(closed, latest[:2])
        self.assertEqual(sorted(int(size) for size in first["candles_by_size"]),
                         [1, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600, 7200, 14400, 28800, 43200, 86400,
                          604800, 2592000])
        self.assertEqual(await self.candles(socket, active_id=3, size=60, **{"from": now + HOUR}, count=5), [])

    async def test_bodies_of_other_shapes_fail(self):
        socket = await self.socket()
        for body in ({"active_id": 1, "size": 7, "to": 0, "count": 1}, {"active_id": 1, "size": 60, "count": 1},
                     {"size": 60, "to": 0, "count": 1}, {"active_id": 1, "size": 60, "from_id": 5}):
            with self.subTest(body=body):
                self.assertEqual((await socket.answer("get-candles", "candles", body, "2.0"))["status"], 4000)

    async def test_the_same_seed_gives_the_same_walk_in_another_run(self):
        socket = await self.socket()
        body = {"active_id": 4, "size": 86400, "to": 1700000000, "count": 5}
        here = await self.candles(socket, **body)
        for seed, same in (("1", True), ("2", False)):
            with self.subTest(seed=seed):
                other = Platform("--seed", seed)
                self.addCleanup(other.close)
                there = await self.candles(await self.socket(platform=other), **body)
                self.assertEqual(there == here, same)


if __name__ == "__main__":
    unittest.main()
