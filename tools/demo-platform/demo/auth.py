"""The authorisation server: sign-in by password, two-factor codes, the stored-token and social sign-ins,
one-time tokens, logout, password recovery, contact verification and changes, registration, and the social
provider's page that redirects to the client's loopback listener. Every successful sign-in opens a session
(accounts.py) whose ssid the websocket's "authenticate" accepts; it comes back as "ssid" in the answer, or,
for the token sign-ins, only as the cookie "ssid".

Answers are JSON objects with "code": "success", "verify" (a code step: "method", "token") or a refusal
(with HTTP status 4xx and a "message" that may name the account, as real servers' messages do). The codes
"sent" by SMS or e-mail are the account's fixed "code" (accounts.json), "111111" for other flows.

  POST /api/v2/login            {"identifier", "password"[, "token" of a confirmed code step]}
  POST /api/v2/verify/2fa       {"method", "token"}: (re)sends a code, new token; {"token", "code"}: checks it
  POST /api/v3/get-2fa-methods  {"token"}: {"status": true, "methods": [{"name", "enabled"}]}
  GET  /api/v2/login/token?q=   Base64 of "<ssid>|<regulation address>": {"isSuccessful"}, cookie "ssid"
  POST /api/v2/login/token      with the session cookie: a one-time token
  GET  /api/v3/login/token?token=..&redirect_url=..   the social token: {"isSuccessful"}, cookie "ssid"
  POST /api/v1.0/logout         ends the cookie's session
  POST /api/v2/recover/password {"identifier"}; /api/v2/verify/recover {"token"[, "code"]};
       /api/v2/change/password  {"token", "newpassword", "confirmation"}
  POST /api/v2/verify/phone     {"token"[, "code"]} (registration or phone change); /api/v2/verify/email
       {"token"[, "code"]}; /api/v2/change/phone {"phone"[, "token"]}; /api/v2/change/email {"email"}
  POST /api/v3/register         {"accepted", "country_id", "identifier", "password", ..} or {"app_key", "token"}
       (/v5/users/register the same, the social token also as "access_token")
  GET  /api/v3/oauth/login?app_key=..&redirect_url=..   the provider: 302 to the redirect address with
                                "code" ("not_authorized" and "token", or a refusal) when app_key is known

Control (both ports):
  GET  /_demo/auth   {"sessions": n, "settings"}
  POST /_demo/auth   {"reset": true} | {"faults": {endpoint: "error" | "empty" | "garbage" | "drop"}} |
                     {"expire": ssid or "all"} | {"social_identity": id} | {"app_keys": [..]} |
                     {"cacheable": true}: every answer may be cached for five minutes
Endpoint names of the faults: login, verify-2fa, get-2fa-methods, login-token, one-time-token,
social-login-token, logout, recover, verify-recover, change-password, verify-phone, verify-email,
change-phone, change-email, register, oauth. The websocket request "get-forget-user-status" answers an
account's data-deletion request ("forget-user-status": {"status", "created", "expires"}).
"""

import base64
import copy
import itertools
import secrets
from urllib.parse import urlencode, urlsplit

from aiohttp import web

from .answers import OK
from .faults import DroppedConnection

# The application identifiers the provider page knows (the client's deployment settings in tests).
DEFAULT_APP_KEYS = ("demo-facebook-app", "demo-google-app", "demo-line-app")
DEFAULT_CODE = "111111"
FAULT_MODES = ("error", "empty", "garbage", "drop")


class Auth:
    def __init__(self, accounts):
        self.accounts = accounts
        self.ids = itertools.count(100)
        self.reset()

    def reset(self):
        self.faults = {}
        self.app_keys = list(DEFAULT_APP_KEYS)
        # The provider identity the next social sign-in comes back with.
        self.social_identity = "plain-social-11"
        # Tokens of code steps: token -> {"kind", "account", "confirmed", ..}.
        self.flows = {}
        # Social tokens handed to the redirect: token -> provider identity.
        self.social_tokens = {}
        self.one_time_tokens = set()
        # Answers that a cache may keep for five minutes, as a careless server or proxy may send them.
        self.cacheable = False

    def flow(self, kind, **fields):
        token = "flow-" + secrets.token_hex(12)
        self.flows[token] = dict(kind=kind, confirmed=False, **fields)
        return token

    def renew(self, token):
        """A new token for the same step; the old one stays good for the methods request."""
        entry = self.flows.get(token)
        if entry is None:
            return None
        fresh = "flow-" + secrets.token_hex(12)
        self.flows[fresh] = entry
        return fresh


def _answer(body, status=200, cookie=None):
    # No cache directives, as servers often send none: keeping these answers out of a cache is the
    # client's own care.
    response = web.json_response(body, status=status)
    if cookie is not None:
        response.set_cookie("ssid", cookie, path="/", secure=True, httponly=True, max_age=None if cookie else 0)
    return response


def _refused(code, message, status=400):
    return _answer({"code": code, "message": message}, status)


async def _body(request):
    try:
        body = await request.json()
    except (ValueError, UnicodeDecodeError):
        return {}
    return body if isinstance(body, dict) else {}


def _code_of(account):
    sign_in = account.get("sign_in") if account else None
    return (sign_in or {}).get("code", DEFAULT_CODE)


def add_routes(app, state):
    accounts = state.accounts
    auth = Auth(accounts)
    state.auth = auth

    def faulty(name, handler):
        async def serve(request):
            mode = auth.faults.get(name)
            if mode == "drop":
                request.transport.abort()
                raise DroppedConnection()
            if mode == "error":
                return _answer({"code": "server_error", "message": "the authorisation server failed"}, 500)
            if mode == "empty":
                return web.Response(status=200, body=b"")
            if mode == "garbage":
                return web.Response(status=200, text="<html>not json</html>", content_type="text/html")
            response = await handler(request)
            if auth.cacheable:
                response.headers["Cache-Control"] = "max-age=300"
            return response

        return serve

    def signed_in(account):
        ssid = accounts.open_session(account)
        return _answer({"code": "success", "ssid": ssid}, cookie=ssid)

    async def login(request):
        body = await _body(request)
        account = accounts.by_identifier(body.get("identifier"))
        sign_in = account.get("sign_in") if account else None
        if not sign_in or body.get("password") != sign_in.get("password"):
            return _refused("invalid_credentials", "Wrong login or password", 401)
        if sign_in.get("status") == "blocked":
            return _refused("blocked", "The account %s is blocked" % sign_in["identifier"], 403)
        if sign_in.get("two_factor"):
            step = auth.flows.get(body.get("token"))
            if step and step["kind"] == "login" and step["account"] is account and step["confirmed"]:
                del auth.flows[body["token"]]
                return signed_in(account)
            token = auth.flow("login", account=account, method=sign_in["two_factor"])
            return _answer({"code": "verify", "method": sign_in["two_factor"], "token": token})
        return signed_in(account)

    def check_code(body, kinds):
        """The answer to a code step: a resend (no "code") or a check."""
        token = body.get("token")
        step = auth.flows.get(token)
        if step is None or step["kind"] not in kinds:
            return _refused("bad_token", "The step has expired", 400)
        if "code" not in body:
            fresh = auth.renew(token)
            return _answer({"code": "success", "token": fresh, "message": "The code was sent"})
        if body.get("code") != step.get("code", _code_of(step.get("account"))):
            return _refused("invalid_code", "The code is wrong", 400)
        step["confirmed"] = True
        return _answer({"code": "success", "token": token})

    async def verify_2fa(request):
        return check_code(await _body(request), ("login", "social"))

    async def methods(request):
        step = auth.flows.get((await _body(request)).get("token"))
        if step is None:
            return _answer({"status": False, "message": "unknown step"}, 400)
        chosen = step.get("method", "sms")
        return _answer({"status": True, "methods": [{"name": name, "enabled": name == chosen or name == "sms"}
                                                    for name in ("sms", "email", "push")]})

    def expired():
        return _answer({"isSuccessful": False, "message": "The session has expired"}, 401)

    async def token_login(request):
        try:
            stored = base64.b64decode(request.query.get("q", ""), validate=True).decode("utf-8")
        except (ValueError, UnicodeDecodeError):
            return _refused("bad_request", "q is not Base64", 400)
        ssid, _, regulation = stored.partition("|")
        account = accounts.session(ssid) or accounts.by_token(ssid)
        if account is None or not regulation.endswith("/api/regulation"):
            return expired()
        accounts.sessions.pop(ssid, None)
        fresh = accounts.open_session(account)
        return _answer({"isSuccessful": True}, cookie=fresh)

    async def one_time_token(request):
        if accounts.session(request.cookies.get("ssid")) is None:
            return _refused("unauthorized", "No session", 401)
        token = "ott-" + secrets.token_hex(12)
        auth.one_time_tokens.add(token)
        return _answer({"code": "success", "token": token})

    async def social_token_login(request):
        identity = auth.social_tokens.pop(request.query.get("token", ""), None)
        if identity is None:
            # A confirmed second factor of a social sign-in comes back as the step's token.
            step = auth.flows.pop(request.query.get("token", ""), None)
            if step and step["kind"] == "social" and step["confirmed"]:
                identity = step["identity"]
        account = accounts.by_social(identity)
        if account is None:
            return expired()
        return _answer({"isSuccessful": True}, cookie=accounts.open_session(account))

    async def logout(request):
        accounts.sessions.pop(request.cookies.get("ssid"), None)
        return _answer({"code": "success"}, cookie="")

    async def recover(request):
        account = accounts.by_identifier((await _body(request)).get("identifier"))
        if account is None:
            return _refused("not_found", "No account is registered under this identifier", 404)
        method = "sms" if account["profile"].get("phone") else "email"
        return _answer({"code": "verify", "method": method, "token": auth.flow("recover", account=account,
                                                                                method=method)})

    async def verify_recover(request):
        return check_code(await _body(request), ("recover",))

    async def change_password(request):
        body = await _body(request)
        step = auth.flows.get(body.get("token"))
        if step is None or step["kind"] != "recover" or not step["confirmed"]:
            return _refused("bad_token", "The step has expired", 400)
        if not body.get("newpassword") or body.get("newpassword") != body.get("confirmation"):
            return _refused("passwords_mismatch", "The passwords differ", 400)
        step["account"]["sign_in"]["password"] = body["newpassword"]
        del auth.flows[body["token"]]
        return _answer({"code": "success"})

    def session_account(request):
        return accounts.session(request.cookies.get("ssid"))

    async def verify_phone(request):
        # A registration's code or a phone change's: the step's token tells which.
        return check_code(await _body(request), ("register", "phone"))

    async def change_phone(request):
        account = session_account(request)
        if account is None:
            return _refused("unauthorized", "No session", 401)
        body = await _body(request)
        if not body.get("token"):
            return _answer({"code": "verify", "method": "", "token": auth.flow("phone", account=account,
                                                                               phone=body.get("phone"))})
        step = auth.flows.get(body["token"])
        if step is None or step["kind"] != "phone" or not step["confirmed"]:
            return _refused("bad_token", "The phone step has expired", 400)
        account["profile"]["phone"] = body.get("phone")
        del auth.flows[body["token"]]
        return _answer({"code": "success"})

    async def verify_email(request):
        body = await _body(request)
        step = auth.flows.get(body.get("token"))
        if step is None or step["kind"] != "email":
            return _answer({"code": "bad_token", "message": "The e-mail step has expired"}, 400)
        if "code" not in body:
            return _answer({"code": "success", "token": auth.renew(body["token"]), "message": "The code was sent"})
        if body.get("code") != DEFAULT_CODE:
            return _answer({"code": "invalid_code", "token": body["token"], "message": "The code is wrong"}, 400)
        step["account"]["profile"]["email"] = step["email"]
        return _answer({"code": "success", "message": "The address is confirmed"})

    async def change_email(request):
        account = session_account(request)
        if account is None:
            return _refused("unauthorized", "No session", 401)
        email = (await _body(request)).get("email")
        token = auth.flow("email", account=account, email=email)
        return _answer({"code": "verify", "method": "confirm", "token": token, "message": "Confirm the address"})

    def new_account(identifier, password, body, social=None):
        profile = copy.deepcopy(accounts.accounts[0]["profile"])
        profile_id = next(auth.ids)
        profile.update({"id": profile_id, "email": identifier if "@" in (identifier or "") else "",
                        "first_name": body.get("first_name", ""), "last_name": body.get("last_name", ""),
                        "balance_id": profile_id * 10000 + 1})
        if identifier and identifier.startswith("+"):
            profile["phone"] = identifier
        return accounts.add(profile, {"identifier": identifier, "password": password, "social": social})

    async def register(request):
        body = await _body(request)
        if body.get("accepted") != ["terms", "privacy policy"] or not isinstance(body.get("country_id"), int):
            return _refused("bad_request", "The terms must be accepted and a country given", 400)
        if "app_key" in body:
            if body["app_key"] not in auth.app_keys:
                return _refused("bad_app_key", "Unknown application", 400)
            identity = auth.social_tokens.pop(body.get("token") or body.get("access_token") or "", None)
            if identity is None:
                return _refused("bad_token", "The social token has expired", 400)
            return signed_in(new_account(None, None, body, social=identity))
        identifier = body.get("identifier")
        if not identifier or not body.get("password"):
            return _refused("bad_request", "identifier and password are needed", 400)
        if accounts.by_identifier(identifier):
            return _refused("user_exists", "An account %s exists already" % identifier, 409)
        if identifier.startswith("+"):
            step = auth.flows.get(body.get("token"))
            if not (step and step["kind"] == "register" and step["confirmed"]
                    and step["identifier"] == identifier):
                return _answer({"code": "verify", "token": auth.flow("register", identifier=identifier)})
            del auth.flows[body["token"]]
        return signed_in(new_account(identifier, body["password"], body))

    async def oauth(request):
        redirect = request.query.get("redirect_url", "")
        parts = urlsplit(redirect)
        if parts.scheme != "http" or parts.hostname != "127.0.0.1":
            return _refused("bad_redirect", "The redirect must go to the loopback address", 400)
        if request.query.get("app_key") not in auth.app_keys:
            outcome = {"code": "internal_error"}
        else:
            identity = auth.social_identity
            account = accounts.by_social(identity)
            token = "social-" + secrets.token_hex(12)
            auth.social_tokens[token] = identity
            sign_in = account.get("sign_in") if account else None
            if account is None:
                outcome = {"code": "not_registered", "token": token}
            elif sign_in.get("status") == "blocked":
                outcome = {"code": "blocked"}
            elif sign_in.get("two_factor"):
                step = auth.flow("social", account=account, identity=identity, method=sign_in["two_factor"])
                outcome = {"code": "verify", "method": sign_in["two_factor"], "token": step}
            else:
                outcome = {"code": "not_authorized", "token": token}
        separator = "&" if parts.query else "?"
        raise web.HTTPFound(redirect + separator + urlencode(outcome))

    routes = (
        ("POST", "/api/v2/login", "login", login),
        ("POST", "/api/v2/verify/2fa", "verify-2fa", verify_2fa),
        ("POST", "/api/v3/get-2fa-methods", "get-2fa-methods", methods),
        ("GET", "/api/v2/login/token", "login-token", token_login),
        ("POST", "/api/v2/login/token", "one-time-token", one_time_token),
        ("GET", "/api/v3/login/token", "social-login-token", social_token_login),
        ("POST", "/api/v1.0/logout", "logout", logout),
        ("POST", "/api/v2/recover/password", "recover", recover),
        ("POST", "/api/v2/verify/recover", "verify-recover", verify_recover),
        ("POST", "/api/v2/change/password", "change-password", change_password),
        ("POST", "/api/v2/verify/phone", "verify-phone", verify_phone),
        ("POST", "/api/v2/verify/email", "verify-email", verify_email),
        ("POST", "/api/v2/change/phone", "change-phone", change_phone),
        ("POST", "/api/v2/change/email", "change-email", change_email),
        ("POST", "/api/v3/register", "register", register),
        # The newer registration on the API's host, which takes the social token as "access_token".
        ("POST", "/v5/users/register", "register", register),
        ("GET", "/api/v3/oauth/login", "oauth", oauth),
    )
    for method, path, name, handler in routes:
        app.router.add_route(method, path, faulty(name, handler))

    def forget_user_status(account, _body):
        status = account.get("forget_user") or {"status": "none"}
        return OK, status

    state.requests["get-forget-user-status"] = (
        "forget-user-status", lambda account, body: forget_user_status(account, body) if account else
        (4000, {"message": "not logged in"}))

    async def control(request):
        if request.method == "POST":
            wanted = await request.json()
            if wanted.get("reset"):
                auth.reset()
            for name, mode in (wanted.get("faults") or {}).items():
                if mode in FAULT_MODES:
                    auth.faults[name] = mode
                else:
                    auth.faults.pop(name, None)
            if "expire" in wanted:
                for ssid, entry in accounts.sessions.items():
                    if wanted["expire"] in ("all", ssid):
                        entry["expired"] = True
            if "social_identity" in wanted:
                auth.social_identity = wanted["social_identity"]
            if "cacheable" in wanted:
                auth.cacheable = bool(wanted["cacheable"])
            if "app_keys" in wanted:
                auth.app_keys = list(wanted["app_keys"])
        return web.json_response({"sessions": sum(not entry["expired"] for entry in accounts.sessions.values()),
                                  "faults": auth.faults, "app_keys": auth.app_keys, "cacheable": auth.cacheable,
                                  "social_identity": auth.social_identity})

    state.control_routes.append(("GET", "/_demo/auth", control))
    state.control_routes.append(("POST", "/_demo/auth", control))

