// Every unit test runs against a real IndexedDB implementation.
import 'fake-indexeddb/auto';
import { cleanup, configure } from '@testing-library/react';
import { afterEach } from 'vitest';

// waitFor and findBy* poll for a state; on a loaded machine it can take longer than the default second.
configure({ asyncUtilTimeout: 10_000 });

// Without Vitest globals testing-library cannot unmount by itself: a component or hook left
// mounted keeps reacting to store changes after its file ended, into a torn-down page.
afterEach(() => cleanup());
