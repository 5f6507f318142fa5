"""The assets and their instrument lists, schedules, expirations and icons."""

import json
import os
import sys
import unittest

from harness import HERE, TEST_SSID, PlatformTestCase

sys.path.insert(0, os.path.dirname(HERE))
from demo.actives import Actives  # noqa: E402

with open(os.path.join(os.path.dirname(HERE), "data", "actives.json"), encoding="utf-8") as data:
    DATA = json.load(data)
ASSETS = {asset["id"]: asset for asset in DATA["assets"]}
# 2026-12-17 (a Thursday) 12:00 UTC.
THURSDAY_NOON = 1797508800


class DataSetTest(unittest.TestCase):
    def test_the_data_set_spans_the_kinds_with_plausible_values(self):
        self.assertGreaterEqual(len(ASSETS), 50)
        self.assertEqual(len(ASSETS), len(DATA["assets"]), "ids are unique")
        kinds = {asset["kind"] for asset in ASSETS.values()}
        self.assertTrue({"forex", "crypto", "stock", "commodity"} <= kinds)
        tickers = [asset["ticker"] for asset in ASSETS.values()]
        self.assertEqual(len(tickers), len(set(tickers)))
        for asset in ASSETS.values():
            with self.subTest(ticker=asset["ticker"]):
                self.assertIn(asset["schedule"], DATA["schedules"])
                self.assertTrue(0 <= asset["precision"] <= 6)
                self.assertTrue(asset["options"] or asset["instruments"])

    def test_schedules_follow_the_weekdays_in_utc(self):
        actives = Actives(now=THURSDAY_NOON)
        forex = actives.schedule(ASSETS[1])
        # From Wednesday to the Thursday a week on, without the weekend: 7 trading days.
        self.assertEqual(len(forex), 7)
        opened, closed = forex[1]
        self.assertEqual((opened % 86400, closed % 86400), (0, 21 * 3600))
        self.assertTrue(opened <= THURSDAY_NOON <= closed)
        self.assertEqual(len(actives.schedule(ASSETS[101])), 9, "crypto trades every day")


class ActivesApiTest(PlatformTestCase):
    async def test_initialization_data_lists_the_option_assets_with_schedules(self):
        socket = await self.socket(TEST_SSID)
        answer = await socket.answer("get-initialization-data", "initialization-data", {}, "4.0")
        self.assertEqual(answer["status"], 2000)
        msg = answer["msg"]
        self.assertEqual(msg["is_buyback"], 1)
        self.assertEqual(set(msg["groups"]), set(DATA["groups"]))
        for name in ("binary", "turbo", "blitz"):
            listed = msg[name]["actives"]
            expected = {str(i) for i, asset in ASSETS.items() if name in asset["options"]}
            self.assertEqual(set(listed), expected, name)
        eurusd = msg["turbo"]["actives"]["1"]
        self.assertEqual((eurusd["ticker"], eurusd["name"], eurusd["precision"]), ("EURUSD", "front.EURUSD", 5))
        self.assertTrue(all(len(interval) == 2 for interval in eurusd["schedule"]))
        self.assertEqual(eurusd["option"]["exp_time"], 60)
        dogecoin = msg["binary"]["actives"]["109"]
        self.assertNotIn("precision", dogecoin, "a precision of 6 goes unsaid")

    async def test_instrument_and_underlying_lists_per_type(self):
        socket = await self.socket(TEST_SSID)
        cfd = (await socket.answer("get-instruments", "instruments", {"type": "cfd"}, "4.0"))["msg"]
        self.assertEqual(cfd["type"], "cfd")
        self.assertEqual({item["active_id"] for item in cfd["instruments"]},
                         {i for i, asset in ASSETS.items() if "cfd" in asset["instruments"]})
        gold = next(item for item in cfd["instruments"] if item["ticker"] == "XAUUSD")
        self.assertEqual(gold["active_type"], "Commodity")
        self.assertTrue(all(interval["open"] < interval["close"] for interval in gold["schedule"]))

        digital = (await socket.answer("get-underlying-list", "underlying-list", {"type": "digital-option"}))["msg"]
        self.assertEqual(digital["type"], "digital-option")
        self.assertIn("EURUSD", {item["ticker"] for item in digital["underlying"]})
        margin = (await socket.answer("get-underlying-list", "underlying-list", {"type": "marginal-cfd"}))["msg"]
        self.assertNotIn("type", margin)
        apple = next(item for item in margin["items"] if item["ticker"] == "AAPL")
        self.assertEqual((apple["active_type"], apple["category"], apple["min_qty"]), ("marginal-cfd", "Stock", "1"))
        exchange = (await socket.answer("exchange-adapter.get-underlying-list", "underlying-list", {}))["msg"]
        self.assertTrue(all("from" in interval for item in exchange["items"] for interval in item["schedule"]))

        for name, answer_name, body in (("get-instruments", "instruments", {"type": "binary"}),
                                        ("get-instruments", "instruments", {}),
                                        ("get-underlying-list", "underlying-list", {"type": 7}),
                                        ("get-active-expirations", "active-expirations", {"active_id": 1})):
            with self.subTest(name=name, body=body):
                self.assertEqual((await socket.answer(name, answer_name, body))["status"], 4000)

    async def test_expirations_schedule_pushes_and_brand_icons(self):
        socket = await self.socket(TEST_SSID)
        expirations = (await socket.answer("get-active-expirations", "active-expirations",
                                           {"instrument_type": "digital-option", "active_id": 1}))["msg"]
        self.assertEqual(expirations["active_id"], 1)
        times = [item["expiration"] for item in expirations["items"]]
        self.assertEqual(times, sorted(times))

        pushed = await self.control("POST", "/_demo/actives/push",
                                    {"name": "active-schedule", "instrument_type": "turbo-option",
                                     "active_ids": [1, 101, 999]})
        self.assertEqual(pushed["sockets"], 1)
        schedule = (await socket.receive("active-schedule"))["msg"]
        self.assertEqual([item["active_id"] for item in schedule["items"]], [1, 101])
        self.assertTrue(all("from" in interval for interval in schedule["items"][0]["schedule"]))

        status, icons = await self.get("/v1/brand/icons")
        self.assertEqual(status, 200)
        self.assertEqual(set(icons), {str(i) for i in ASSETS})
        self.assertEqual(icons["1"]["image"], ASSETS[1]["image"].lstrip("/"))


if __name__ == "__main__":
    unittest.main()
