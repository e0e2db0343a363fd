// Builds the browser build the desktop benchmark embeds in the shell and serves to Chromium.
import { buildApp } from '../large/harness.mjs';

await buildApp();
