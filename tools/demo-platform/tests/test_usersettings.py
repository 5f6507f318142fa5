"""The settings sections: kept per account across connections, the fault switch, left-out sections."""

import unittest

from harness import TEST_SSID, PlatformTestCase

OTHER_SSID = "demo-test-ssid-2"
ASKED = {"configs": [{"name": "traderoom_gl_welcome", "version": 1}, {"name": "traderoom_gl_common", "version": 4}]}


class UserSettingsTest(PlatformTestCase):
    async def asyncSetUp(self):
        await super().asyncSetUp()
        await self.control("POST", "/_demo/user-settings", {"reset": True})

    async def test_a_section_set_on_one_connection_is_served_to_the_accounts_later_ones_only(self):
        first = await self.socket(TEST_SSID)
        answer = await first.answer("get-user-settings", "user-settings", ASKED, "2.0")
        self.assertEqual(answer["status"], 2000)
        self.assertEqual(answer["msg"]["configs"], [
            {"name": "traderoom_gl_welcome", "version": 1, "config": None},
            {"name": "traderoom_gl_common", "version": 4, "config": None}])
        stored = {"name": "traderoom_gl_common", "version": 3, "client_id": "12", "config": {"theme": "dark"}}
        reply = await first.answer("set-user-settings", "set-user-settings-reply", stored)
        self.assertEqual((reply["status"], reply["msg"]), (2000, {}))
        await first.close()

        again = await self.socket(TEST_SSID)
        answer = await again.answer("get-user-settings", "user-settings", ASKED, "2.0")
        self.assertEqual(answer["msg"]["configs"][1],
                         {"name": "traderoom_gl_common", "version": 3, "config": {"theme": "dark"}})
        other = await self.socket(OTHER_SSID)
        answer = await other.answer("get-user-settings", "user-settings", ASKED, "2.0")
        self.assertIsNone(answer["msg"]["configs"][1]["config"])
        state = await self.control("GET", "/_demo/user-settings")
        self.assertEqual(list(state["sections"]), ["7", "8"])
        self.assertEqual(state["sections"]["7"], [{"name": "traderoom_gl_common", "version": 3,
                                                   "config": {"theme": "dark"}}])

    async def test_bad_requests_the_fault_switch_and_left_out_sections(self):
        socket = await self.socket(TEST_SSID)
        for body in ({"name": "x", "version": 1}, {"name": "x", "config": {}}, {"version": 1, "config": {}},
                     {"name": "x", "version": 1, "config": "text"}):
            with self.subTest(body=body):
                reply = await socket.answer("set-user-settings", "set-user-settings-reply", body)
                self.assertEqual(reply["status"], 4000)
        anonymous = await self.socket()
        self.assertEqual((await anonymous.answer("get-user-settings", "user-settings", ASKED, "2.0"))["status"], 4000)

        await self.control("POST", "/_demo/user-settings", {"fail_get": True})
        failed = await socket.answer("get-user-settings", "user-settings", ASKED, "2.0")
        self.assertEqual(failed["status"], 5000)
        await self.control("POST", "/_demo/user-settings", {"fail_get": False, "omit": ["traderoom_gl_welcome"],
                                                            "sections": {"7": [{"name": "traderoom_gl_common",
                                                                                "version": 4, "config": {}}]}})
        answer = await socket.answer("get-user-settings", "user-settings", ASKED, "2.0")
        self.assertEqual(answer["msg"]["configs"], [{"name": "traderoom_gl_common", "version": 4, "config": {}}])


if __name__ == "__main__":
    unittest.main()
