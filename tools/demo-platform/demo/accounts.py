"""The accounts of the platform and the state each keeps for one run: its profile with the user's settings,
and its push-notification subscriptions per transport. Every run starts from data/accounts.json (tests may
read it too); each account takes that file's "push_subscriptions" as its own. A websocket API socket that
logged in with an account's token acts for that account (wsapi.py).

Requests of the websocket API answered from their body and the account's state (wire name: answer name):
  core.get-profile       profile          {"isSuccessful": true, "result": the profile}
  core.change-lang       lang-changed     body {"lang"}: becomes the profile's "locale"; answers {"lang"}
  get-subscriptions      subscriptions    body {"transport", ..}: that transport's subscriptions
                                          {"enabled", "categories": [{"id", "title", "groups": [{"id",
                                          "title", "description", "enabled"}]}]}
  set-group-state        group-state      body {"transport", "group", "enabled"}: switches one group;
                                          answers the body
  set-transport-state    transport-state  body {"transport", "enabled"}: switches the transport; answers
                                          the body
A socket without an account, or a body of another shape, gets status 4000 and {"message": why}.

Each account may carry "sign_in" (identifier, password, and optionally "two_factor" with its fixed "code",
"status" "blocked", "social": the provider identity it signs in with) and "forget_user" (its data-deletion
request); sessions opened by signing in (auth.py) are accepted by the websocket's "authenticate" too.

GET  /_demo/accounts    {"accounts": [{"token", "profile", "push_subscriptions", ..}, ..]}: the state now
POST /_demo/accounts    {"reset": true}: every account back to the file's state
"""

import copy
import json
import os
import secrets

from aiohttp import web

from .answers import OK, is_int, member, refused, serve_for_accounts

DATA = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "data", "accounts.json")


class Accounts:
    def __init__(self, path=DATA):
        with open(path, encoding="utf-8") as data:
            self.data = json.load(data)
        self.accounts = [{"token": entry["token"]} for entry in self.data["accounts"]]
        self.reset()

    def reset(self):
        # In place: the sockets logged in keep their accounts.
        del self.accounts[len(self.data["accounts"]):]
        for account, entry in zip(self.accounts, self.data["accounts"]):
            account["profile"] = copy.deepcopy(entry["profile"])
            account["push_subscriptions"] = {}
            account["sign_in"] = copy.deepcopy(entry.get("sign_in"))
            account["forget_user"] = copy.deepcopy(entry.get("forget_user"))
        # Sessions opened by a sign-in: ssid -> {"account", "expired"}.
        self.sessions = {}

    def by_token(self, token):
        """The account of a test token or of a live session."""
        found = next((account for account in self.accounts if account["token"] == token), None)
        return found or self.session(token)

    def session(self, ssid):
        entry = self.sessions.get(ssid) if isinstance(ssid, str) else None
        return entry["account"] if entry and not entry["expired"] else None

    def open_session(self, account):
        ssid = "ssid-" + secrets.token_hex(16)
        self.sessions[ssid] = {"account": account, "expired": False}
        return ssid

    def by_identifier(self, identifier):
        return next((account for account in self.accounts
                     if account.get("sign_in") and identifier in (account["sign_in"].get("identifier"),
                                                                  account["profile"].get("phone"))), None)

    def by_social(self, social_id):
        return next((account for account in self.accounts
                     if account.get("sign_in") and social_id and account["sign_in"].get("social") == social_id),
                    None)

    def add(self, profile, sign_in):
        """A new account for the rest of the run (a registration)."""
        account = {"token": "registered-%d" % profile["id"], "profile": profile, "push_subscriptions": {},
                   "sign_in": sign_in, "forget_user": None}
        self.accounts.append(account)
        return account

    def test_token(self):
        return self.accounts[0]["token"]

    def push_subscriptions(self, account, transport):
        return account["push_subscriptions"].setdefault(transport,
                                                        copy.deepcopy(self.data["push_subscriptions"]))


def _requests(accounts):
    def get_profile(account, _body):
        return OK, {"isSuccessful": True, "result": account["profile"]}

    def change_lang(account, body):
        lang = member(body, "lang", str)
        if not lang:
            return refused("lang is missing")
        account["profile"]["locale"] = lang
        return OK, {"lang": lang}

    def get_subscriptions(account, body):
        transport = member(body, "transport", str)
        if transport is None:
            return refused("transport is missing")
        return OK, accounts.push_subscriptions(account, transport)

    def set_group_state(account, body):
        transport = member(body, "transport", str)
        if transport is None or not is_int(body.get("group")) or member(body, "enabled", bool) is None:
            return refused("transport, group and enabled are needed")
        subscriptions = accounts.push_subscriptions(account, transport)
        groups = [group for category in subscriptions["categories"] for group in category["groups"]
                  if group["id"] == body["group"]]
        if not groups:
            return refused("no group %d" % body["group"])
        for group in groups:
            group["enabled"] = body["enabled"]
        return OK, body

    def set_transport_state(account, body):
        transport = member(body, "transport", str)
        if transport is None or member(body, "enabled", bool) is None:
            return refused("transport and enabled are needed")
        accounts.push_subscriptions(account, transport)["enabled"] = body["enabled"]
        return OK, body

    return {
        "core.get-profile": ("profile", get_profile),
        "core.change-lang": ("lang-changed", change_lang),
        "get-subscriptions": ("subscriptions", get_subscriptions),
        "set-group-state": ("group-state", set_group_state),
        "set-transport-state": ("transport-state", set_transport_state),
    }


def add_routes(app, state):
    accounts = state.accounts
    serve_for_accounts(state, _requests(accounts))

    async def control(request):
        if request.method == "POST" and (await request.json()).get("reset"):
            accounts.reset()
        return web.json_response({"accounts": accounts.accounts})

    state.control_routes.append(("GET", "/_demo/accounts", control))
    state.control_routes.append(("POST", "/_demo/accounts", control))
