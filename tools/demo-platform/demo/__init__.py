"""The demo platform's modules: one concern each; server.py puts them together."""
