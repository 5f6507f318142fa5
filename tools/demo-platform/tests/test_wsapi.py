"""The websocket API's routing of pushes, its acknowledgements and its per-request fault switches."""

import unittest

from harness import TEST_SSID, PlatformTestCase


class PushRoutingTest(PlatformTestCase):
    async def test_a_push_reaches_the_subscriptions_of_its_wire_name(self):
        # (subscribed wire name, pushed name, pushed microservice, reaches the socket)
        cases = [
            ("quotes.candle-generated", "candle-generated", "quotes", True),
            ("quote", "quote", "", True),
            ("quotes.candle-generated", "candle-generated", "", False),
            ("candle-generated", "candle-generated", "quotes", False),
            ("portfolio.order-changed", "order-changed", "marginal-cfd", False),
        ]
        for subscribed, name, microservice, reaches in cases:
            with self.subTest(subscribed=subscribed, name=name, microservice=microservice):
                socket = await self.socket()
                request_id = await socket.subscribe(subscribed)
                self.assertEqual((await socket.receive("result"))["request_id"], request_id)
                self.assertEqual(await self.push(name=name, microserviceName=microservice, msg={"v": 1}),
                                 1 if reaches else 0)
                if reaches:
                    pushed = await socket.receive(name)
                    self.assertEqual(pushed["msg"], {"v": 1})
                    self.assertEqual(pushed.get("microserviceName", ""), microservice)
                await socket.unsubscribe(request_id, subscribed)
                await socket.receive("result")

    async def test_routing_filters_choose_the_subscribers_of_a_push(self):
        seven = await self.socket()
        eight = await self.socket()
        everyone = await self.socket()
        await seven.subscribe("portfolio.order-changed", {"user_id": 7})
        await eight.subscribe("portfolio.order-changed", {"user_id": 8})
        await everyone.subscribe("portfolio.order-changed")
        for socket in (seven, eight, everyone):
            await socket.receive("result")

        # The routing values are the pushed body's members, or those given apart from it.
        self.assertEqual(await self.push(name="order-changed", microserviceName="portfolio",
                                         msg={"user_id": 8, "id": 1}), 2)
        self.assertEqual(await self.push(name="order-changed", microserviceName="portfolio", msg={"id": 2},
                                         routing={"user_id": 7}), 2)
        self.assertEqual(await self.push(name="order-changed", microserviceName="portfolio", msg={"id": 3}), 1)
        self.assertEqual([(await seven.receive("order-changed"))["msg"]["id"]], [2])
        self.assertEqual([(await eight.receive("order-changed"))["msg"]["id"]], [1])
        self.assertEqual([(await everyone.receive("order-changed"))["msg"]["id"] for _ in range(3)], [1, 2, 3])
        # Nothing else came before a later push that all of them take.
        await self.push(name="order-changed", microserviceName="portfolio", msg={"user_id": 7, "id": 4}, all=True)
        for socket in (seven, eight):
            self.assertEqual([e["msg"]["id"] for e in await socket.until("order-changed")], [4])

    async def test_every_routing_filter_must_match_and_numbers_match_their_decimal_text(self):
        socket = await self.socket()
        await socket.subscribe("candle-generated", {"active_id": 1, "size": 60})
        await socket.subscribe("traders-mood-changed", {"instrument": "turbo-option", "asset_id": "76"})
        await socket.receive("result")
        await socket.receive("result")
        # (pushed name, body, reaches)
        cases = [
            ("candle-generated", {"active_id": 1, "size": 60, "close": 1.5}, True),
            ("candle-generated", {"active_id": 1, "size": 5, "close": 1.5}, False),
            ("candle-generated", {"active_id": 2, "size": 60, "close": 1.5}, False),
            ("candle-generated", {"active_id": 1, "close": 1.5}, False),
            ("candle-generated", {"active_id": True, "size": 60, "close": 1.5}, False),
            ("traders-mood-changed", {"instrument": "turbo-option", "asset_id": 76, "value": 0.5}, True),
            ("traders-mood-changed", {"instrument": "binary-option", "asset_id": 76, "value": 0.5}, False),
        ]
        for name, body, reaches in cases:
            with self.subTest(name=name, body=body):
                self.assertEqual(await self.push(name=name, msg=body), 1 if reaches else 0)


class AcknowledgementTest(PlatformTestCase):
    async def test_results_come_only_to_a_socket_that_asked_for_them(self):
        await self.control("POST", "/_demo/wsapi/answer", {"request": "get-x", "answer": "x", "msg": {}})
        socket = await self.socket(send_results=False)
        subscribed = await socket.subscribe("quote")
        asked = await socket.request("get-x")
        self.assertEqual([(e["name"], e["request_id"]) for e in await socket.until("x")], [("x", asked)])
        # Its subscription holds all the same.
        self.assertEqual(await self.push(name="quote", msg=1), 1)
        await socket.receive("quote")

        await socket.raw("setOptions", {"sendResults": True})
        asked = await socket.request("get-x")
        self.assertEqual([(e["name"], e["request_id"]) for e in await socket.until("x")],
                         [("result", asked), ("x", asked)])
        await socket.unsubscribe(subscribed, "quote")
        self.assertEqual([(e["name"], e["request_id"]) for e in await socket.until("result")],
                         [("result", subscribed)])
        # Another socket has not asked.
        other = await self.socket(send_results=False)
        asked = await other.request("get-x")
        self.assertEqual([e["name"] for e in await other.until("x")], ["x"])

    async def test_a_refusal_is_a_result_with_its_reason_for_a_socket_that_asked(self):
        await self.control("POST", "/_demo/wsapi", {"fail": {"get-bad": "not allowed"}})
        await self.control("POST", "/_demo/wsapi/answer", {"request": "get-x", "answer": "x", "msg": {}})
        socket = await self.socket()
        asked = await socket.request("get-bad")
        refused = await socket.receive("result")
        self.assertEqual(refused["request_id"], asked)
        self.assertEqual(refused["msg"], {"success": False, "reason": "not allowed"})
        silent = await self.socket(send_results=False)
        await silent.request("get-bad")
        sentinel = await silent.request("get-x")
        self.assertEqual([(e["name"], e["request_id"]) for e in await silent.until("x")], [("x", sentinel)])


class NamedFaultTest(PlatformTestCase):
    async def test_the_next_n_requests_of_a_name_go_unanswered(self):
        await self.control("POST", "/_demo/wsapi/answer", {"request": "get-x", "answer": "x", "msg": {}})
        await self.control("POST", "/_demo/wsapi/answer", {"request": "get-y", "answer": "y", "msg": {}})
        await self.control("POST", "/_demo/wsapi", {"drop_count": {"get-x": 2, "quote": 1}})
        socket = await self.socket()
        sent = [await socket.request("get-x") for _ in range(3)]
        other = await socket.request("get-y")
        seen = [(e["name"], e["request_id"]) for e in await socket.until("x")]
        self.assertNotIn(("result", sent[0]), seen)
        self.assertNotIn(("result", sent[1]), seen)
        self.assertEqual(seen[-1], ("x", sent[2]))
        self.assertEqual((await socket.receive("y"))["request_id"], other)
        # The count is spent: the next one is answered.
        await socket.answer("get-x", "x")

        dropped = await socket.subscribe("quote")
        held = await socket.subscribe("quote")
        self.assertEqual((await socket.receive("result"))["request_id"], held)
        subscriptions = (await self.control("GET", "/_demo/wsapi/subscriptions"))["subscriptions"]
        self.assertEqual([s["request_id"] for s in subscriptions], [held])
        self.assertNotEqual(dropped, held)
        self.assertEqual((await self.control("GET", "/_demo/wsapi"))["settings"]["drop_count"],
                         {"get-x": 0, "quote": 0})


class LoginTest(PlatformTestCase):
    async def test_only_the_tokens_of_the_accounts_log_in(self):
        for token, accepted in ((TEST_SSID, True), ("demo-test-ssid-2", True), ("someone-else", False)):
            with self.subTest(token=token):
                socket = await self.socket(send_results=False)
                await socket.raw("authenticate", {"ssid": token, "protocol": 3})
                self.assertIs((await socket.receive("authenticated"))["msg"], accepted)


if __name__ == "__main__":
    unittest.main()
