"""The authorisation server: every road to a session ends with an ssid the websocket accepts, and the refusals
and fault switches answer as documented."""

import base64
import json
import os
import unittest
from urllib.parse import parse_qs, quote, urlsplit

from harness import HERE, PlatformTestCase

with open(os.path.join(os.path.dirname(HERE), "data", "accounts.json"), encoding="utf-8") as data:
    SIGN_INS = {entry["profile"]["id"]: entry["sign_in"] for entry in json.load(data)["accounts"] if "sign_in" in entry}
PLAIN, TWO_FACTOR, BLOCKED, LEAVING = (SIGN_INS[n] for n in (11, 12, 13, 14))
REDIRECT = "http://127.0.0.1:1/3f2a"


class AuthTest(PlatformTestCase):
    async def asyncSetUp(self):
        await super().asyncSetUp()
        await self.control("POST", "/_demo/auth", {"reset": True})

    async def call(self, method, path, body=None, cookies=None):
        """Status, JSON answer (None when not JSON) and the ssid cookie set, if any."""
        async with self.session.request(method, self.platform.url(path), json=body, cookies=cookies,
                                        ssl=self.platform.ssl_context(), allow_redirects=False) as answer:
            text = await answer.text()
            cookie = answer.cookies.get("ssid")
            try:
                parsed = json.loads(text)
            except ValueError:
                parsed = None
            return answer.status, parsed, cookie.value if cookie else None, answer.headers

    async def accepted(self, ssid):
        socket = await self.socket(send_results=False)
        await socket.raw("authenticate", {"ssid": ssid, "protocol": 3})
        return (await socket.receive("authenticated"))["msg"]

    async def test_password_two_factor_and_token_sign_ins_open_sessions_the_websocket_accepts(self):
        status, answer, cookie, headers = await self.call("POST", "/api/v2/login", PLAIN)
        self.assertEqual((status, answer["code"]), (200, "success"))
        self.assertEqual(cookie, answer["ssid"])
        self.assertNotIn("Cache-Control", headers)
        await self.control("POST", "/_demo/auth", {"cacheable": True})
        _, _, _, headers = await self.call("POST", "/api/v2/login", PLAIN)
        self.assertEqual(headers["Cache-Control"], "max-age=300")
        await self.control("POST", "/_demo/auth", {"cacheable": False})
        self.assertIs(await self.accepted(answer["ssid"]), True)

        # Two factors: verify, resend (new token), methods with the older token, a wrong and a right code,
        # then the sign-in again with the confirmed token.
        _, step, _, _ = await self.call("POST", "/api/v2/login", TWO_FACTOR)
        self.assertEqual((step["code"], step["method"]), ("verify", "sms"))
        _, sent, _, _ = await self.call("POST", "/api/v2/verify/2fa", {"method": "sms", "token": step["token"]})
        self.assertNotEqual(sent["token"], step["token"])
        _, methods, _, _ = await self.call("POST", "/api/v3/get-2fa-methods", {"token": step["token"]})
        self.assertEqual([m["name"] for m in methods["methods"] if m["enabled"]], ["sms"])
        status, wrong, _, _ = await self.call("POST", "/api/v2/verify/2fa", {"token": sent["token"], "code": "000000"})
        self.assertEqual((status, wrong["code"]), (400, "invalid_code"))
        _, right, _, _ = await self.call("POST", "/api/v2/verify/2fa",
                                         {"token": sent["token"], "code": TWO_FACTOR["code"]})
        self.assertNotIn("ssid", right)
        _, signed, _, _ = await self.call("POST", "/api/v2/login", dict(TWO_FACTOR, token=right["token"]))
        self.assertIs(await self.accepted(signed["ssid"]), True)

        # The stored token: a new session comes as the cookie only; the old one is spent, and an expired one
        # is refused at the sign-in and by the websocket.
        q = base64.b64encode(("%s|%s" % (signed["ssid"], self.platform.url("/api/regulation"))).encode()).decode()
        status, renewed, cookie, _ = await self.call("GET", "/api/v2/login/token?q=" + quote(q, safe=""))
        self.assertEqual((status, renewed), (200, {"isSuccessful": True}))
        self.assertIs(await self.accepted(cookie), True)
        self.assertIs(await self.accepted(signed["ssid"]), False)
        _, one_time, _, _ = await self.call("POST", "/api/v2/login/token", cookies={"ssid": cookie})
        self.assertTrue(one_time["token"].startswith("ott-"))
        await self.control("POST", "/_demo/auth", {"expire": "all"})
        q = base64.b64encode(("%s|%s" % (cookie, self.platform.url("/api/regulation"))).encode()).decode()
        status, expired, _, _ = await self.call("GET", "/api/v2/login/token?q=" + quote(q, safe=""))
        self.assertEqual((status, expired["isSuccessful"]), (401, False))
        self.assertIs(await self.accepted(cookie), False)

    async def test_refusals_name_no_secret_and_a_blocked_account_gets_no_session(self):
        cases = (
            (BLOCKED, 403, "blocked"),
            (dict(PLAIN, password="wrong"), 401, "invalid_credentials"),
            ({"identifier": "nobody@demo.test", "password": "x"}, 401, "invalid_credentials"),
            ({}, 401, "invalid_credentials"),
        )
        for body, status, code in cases:
            got, answer, cookie, _ = await self.call("POST", "/api/v2/login", body)
            self.assertEqual((got, answer["code"], cookie), (status, code, None), body)
        self.assertEqual((await self.control("GET", "/_demo/auth"))["sessions"], 0)

    async def test_the_provider_redirects_to_the_loopback_listener_with_a_social_token(self):
        redirect = quote(REDIRECT, safe="")
        status, _, _, headers = await self.call("GET", "/api/v3/oauth/login?app_key=demo-google-app&redirect_url="
                                                + redirect)
        self.assertEqual(status, 302)
        location = urlsplit(headers["Location"])
        self.assertEqual((location.scheme, location.netloc, location.path), ("http", "127.0.0.1:1", "/3f2a"))
        outcome = {name: values[0] for name, values in parse_qs(location.query).items()}
        self.assertEqual(outcome["code"], "not_authorized")
        status, answer, cookie, _ = await self.call("GET", "/api/v3/login/token?token=%s&redirect_url=%s"
                                                    % (outcome["token"], self.platform.url("/api/regulation")))
        self.assertEqual((status, answer), (200, {"isSuccessful": True}))
        self.assertIs(await self.accepted(cookie), True)
        # A social token is good once; a forged one is refused.
        for token in (outcome["token"], "social-forged"):
            status, _, cookie, _ = await self.call("GET", "/api/v3/login/token?token=" + token)
            self.assertEqual((status, cookie), (401, None), token)

        for app_key, identity, code in (("unknown-app", "plain-social-11", "internal_error"),
                                        ("demo-line-app", "stranger", "not_registered")):
            await self.control("POST", "/_demo/auth", {"social_identity": identity})
            _, _, _, headers = await self.call("GET", "/api/v3/oauth/login?app_key=%s&redirect_url=%s"
                                               % (app_key, redirect))
            self.assertEqual(parse_qs(urlsplit(headers["Location"]).query)["code"], [code])
        status, _, _, _ = await self.call("GET", "/api/v3/oauth/login?app_key=demo-google-app&redirect_url="
                                          + quote("http://evil.test/x", safe=""))
        self.assertEqual(status, 400)

    async def test_recovery_registration_and_contact_changes(self):
        _, step, _, _ = await self.call("POST", "/api/v2/recover/password", {"identifier": TWO_FACTOR["identifier"]})
        self.assertEqual((step["code"], step["method"]), ("verify", "sms"))
        _, sent, _, _ = await self.call("POST", "/api/v2/verify/recover", {"token": step["token"]})
        _, checked, _, _ = await self.call("POST", "/api/v2/verify/recover",
                                           {"token": sent["token"], "code": TWO_FACTOR["code"]})
        _, changed, _, _ = await self.call("POST", "/api/v2/change/password", {
            "token": checked["token"], "newpassword": "New-Pass-12", "confirmation": "New-Pass-12"})
        self.assertEqual(changed["code"], "success")
        _, verify, _, _ = await self.call("POST", "/api/v2/login", dict(TWO_FACTOR, password="New-Pass-12"))
        self.assertEqual(verify["code"], "verify")

        # A phone registration asks for a code first; the confirmed token opens the account.
        form = {"accepted": ["terms", "privacy policy"], "country_id": 194, "identifier": "+447700900099",
                "password": "Fresh-Pass-1", "first_name": "New"}
        _, step, _, _ = await self.call("POST", "/api/v3/register", form)
        self.assertEqual(step["code"], "verify")
        _, code, _, _ = await self.call("POST", "/api/v2/verify/phone", {"token": step["token"], "code": "111111"})
        _, registered, _, _ = await self.call("POST", "/api/v3/register", dict(form, token=code["token"]))
        self.assertIs(await self.accepted(registered["ssid"]), True)
        status, again, _, _ = await self.call("POST", "/api/v3/register", form)
        self.assertEqual((status, again["code"]), (409, "user_exists"))

        cookies = {"ssid": registered["ssid"]}
        _, phone, _, _ = await self.call("POST", "/api/v2/change/phone", {"phone": "+447700900098"}, cookies)
        self.assertEqual((phone["code"], phone["method"]), ("verify", ""))
        _, _, _, _ = await self.call("POST", "/api/v2/verify/phone", {"token": phone["token"], "code": "111111"},
                                     cookies)
        _, done, _, _ = await self.call("POST", "/api/v2/change/phone",
                                        {"phone": "+447700900098", "token": phone["token"]}, cookies)
        self.assertEqual(done["code"], "success")
        _, email, _, _ = await self.call("POST", "/api/v2/change/email", {"email": "new@demo.test"}, cookies)
        self.assertEqual((email["code"], email["method"]), ("verify", "confirm"))
        _, logout, cookie, _ = await self.call("POST", "/api/v1.0/logout", cookies=cookies)
        self.assertEqual((logout["code"], cookie), ("success", ""))
        self.assertIs(await self.accepted(registered["ssid"]), False)

    async def test_every_endpoint_has_its_fault_switch(self):
        endpoints = (("login", "POST", "/api/v2/login"), ("verify-2fa", "POST", "/api/v2/verify/2fa"),
                     ("get-2fa-methods", "POST", "/api/v3/get-2fa-methods"),
                     ("login-token", "GET", "/api/v2/login/token?q=eA%3D%3D"),
                     ("one-time-token", "POST", "/api/v2/login/token"),
                     ("social-login-token", "GET", "/api/v3/login/token?token=x"),
                     ("logout", "POST", "/api/v1.0/logout"), ("recover", "POST", "/api/v2/recover/password"),
                     ("verify-recover", "POST", "/api/v2/verify/recover"),
                     ("change-password", "POST", "/api/v2/change/password"),
                     ("verify-phone", "POST", "/api/v2/verify/phone"), ("verify-email", "POST", "/api/v2/verify/email"),
                     ("change-phone", "POST", "/api/v2/change/phone"), ("change-email", "POST", "/api/v2/change/email"),
                     ("register", "POST", "/api/v3/register"), ("oauth", "GET", "/api/v3/oauth/login"))
        for name, method, path in endpoints:
            before, _, _, _ = await self.call(method, path, {})
            await self.control("POST", "/_demo/auth", {"faults": {name: "error"}})
            status, answer, _, _ = await self.call(method, path, {})
            await self.control("POST", "/_demo/auth", {"faults": {name: None}})
            self.assertNotEqual(before, 500, name)
            self.assertEqual((status, answer["code"]), (500, "server_error"), name)

    async def test_fault_switches_and_the_deletion_request(self):
        for mode, status, answer in (("error", 500, {"code": "server_error",
                                                     "message": "the authorisation server failed"}),
                                     ("empty", 200, None), ("garbage", 200, None)):
            await self.control("POST", "/_demo/auth", {"faults": {"login": mode}})
            got, parsed, _, _ = await self.call("POST", "/api/v2/login", PLAIN)
            self.assertEqual((got, parsed), (status, answer), mode)
        await self.control("POST", "/_demo/auth", {"faults": {"login": "drop"}})
        with self.assertRaises(Exception):
            await self.call("POST", "/api/v2/login", PLAIN)
        await self.control("POST", "/_demo/auth", {"faults": {"login": None}})
        _, answer, _, _ = await self.call("POST", "/api/v2/login", LEAVING)

        socket = await self.socket(answer["ssid"])
        status = await socket.answer("get-forget-user-status", "forget-user-status", {})
        self.assertEqual(status["msg"]["status"], "waiting")


if __name__ == "__main__":
    unittest.main()
